// Command-line parsing, settings precedence (defaults < config file < environment < options)
// and the operator commands.
#include "service/app/Commands.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "service/app/Service.h"
#include "service/store/StoreCopy.h"
#include "wire/SafeUid.h"

namespace svc {
namespace {

const char* kUsage = R"(snake-service: the game service of the snake battle game

usage: snake-service [COMMAND] [OPTIONS]

commands:
  serve                     answer the game on HTTP (the default command)
  activity-add OPTIONS      add an activity: --type N --desc TEXT --start TIME --end TIME
                            [--rate N] [--promptly 0|1] [--prop-type N] [--id N]
                            (TIME is "YYYY-MM-DD HH:MM:SS")
  activity-list             list every activity with all its members
  version-set TEXT          set the version text answered to "getVersion" (v1.1 = current)
  version-show              show the version text
  account-list              list the accounts (id, uid, name, len, breakNum, goldNum)
  account-add OPTIONS       add or replace an account: --uid ID --name TEXT [--len N]
                            [--break-num N] [--gold N]
  account-check --uid ID --verdict 0|1   record the real-name check of the account's
                            identity card (the "isCheck" the game is told; uploads cannot set it)
  head-add --uid ID --file PNG   store the head picture of an account
  prize-list --uid ID       the prize ids the account has taken, in order
  migrate                   bring the store's schema up to date (serve does it too) and stop
  copy-store FROM TO        copy everything from one store to another that has no accounts yet
                            (each sqlite:DIR or a postgresql:// URI), e.g. to move to PostgreSQL;
                            after a failure, run it again: it goes on where it stopped
  --help                    this text

options of every command:
  --listen HOST:PORT        listen address (default 127.0.0.1:8090)
  --data DIR                data directory (default $XDG_DATA_HOME/snake-service or
                            ~/.local/share/snake-service)
  --store sqlite:DIR|URI    where accounts, boards and heads live (see the store setting)
  --store_connections N     connections to PostgreSQL (see store_connections)
  --rooms local|URI         where the PK rooms live (see the rooms setting)
  --config FILE             settings file of "key = value" lines (default: $SNAKE_SERVICE_CONFIG,
                            else ~/.config/snake-service/service.conf when it exists)

settings (file key / environment variable SNAKE_SERVICE_<KEY in capitals>):
  listen, data, des_key (8 characters, shared with the game), room_size (10), room_timeout
  (seconds, 10), form_limit (bytes, 1048576), upload_limit (bytes, 4194304), page_size (20),
  threads (2, they serve the PK relay), storage_threads (2, storage, uploads and archives),
  idle_timeout (seconds, 60), header_timeout (seconds a request head may take, 15),
  max_connections (0: as many as the open-file limit allows), relay_gzip (1: PK states are
  packed once when posted and relayed gzipped to clients that take it, about half the bytes
  for more CPU per state; 0: relays always plain), store (sqlite:DIR, the default with the
  data directory, or postgresql://USER:PASSWORD@HOST:PORT/DATABASE shared by several
  instances), store_connections (connections to PostgreSQL per instance, 4), rooms (local, the
  default: PK rooms in this process; or redis://[[USER]:PASSWORD@]HOST:PORT/DB, a Redis server
  whose rooms several instances share, so that the members of a room may use any of them),
  metrics_listen (HOST:PORT where GET /metrics answers in the Prometheus text format; off by
  default: keep it off public addresses)

GET /health on the listen address answers 200 with a short JSON of storage and rooms while the
service can serve, 503 while its storage fails.
)";

struct Options {
    std::string command = "serve";
    std::vector<std::string> words;            // positional arguments after the command
    std::map<std::string, std::string> named;  // --key value
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    int i = 1;
    if (i < argc && argv[i][0] != '-') out.command = argv[i++];
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.command = "help";
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out.named[arg.substr(2)] = argv[++i];
        } else {
            out.words.push_back(arg);
        }
    }
    return true;
}

bool loadSettings(Options& options, Settings& settings, std::string& error) {
    std::string config;
    if (auto it = options.named.find("config"); it != options.named.end()) {
        config = it->second;
        options.named.erase(it);
    } else if (const char* env = std::getenv("SNAKE_SERVICE_CONFIG"); env && *env) {
        config = env;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        std::string fallback = std::string(home) + "/.config/snake-service/service.conf";
        if (std::filesystem::exists(fallback)) config = fallback;
    }
    if (!config.empty() && !settings.loadFile(config, error)) return false;
    if (!settings.loadEnvironment(error)) return false;
    for (const char* key : {"listen", "data", "store", "store_connections", "rooms"}) {
        auto it = options.named.find(key);
        if (it == options.named.end()) continue;
        if (!settings.set(key, it->second, error)) return false;
        options.named.erase(it);
    }
    if (settings.dataDir.empty()) settings.dataDir = Settings::defaultDataDir();
    error = settings.validate();
    return error.empty();
}

int serve(const Settings& settings) {
    // A client that hangs up mid-reply must cost an error code, never the process.
    std::signal(SIGPIPE, SIG_IGN);
    Service service(settings);
    std::string error;
    if (!service.start(error)) {
        std::fprintf(stderr, "snake-service: %s\n", error.c_str());
        return 1;
    }
    service.waitForSignal();
    return 0;
}

bool number(const Options& o, const char* key, int& out, bool required, std::string& error) {
    auto it = o.named.find(key);
    if (it == o.named.end()) {
        if (required) error = std::string("--") + key + " is required";
        return !required;
    }
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (it->second.empty() || *end != '\0' || v < -2147483647L || v > 2147483647L) {
        error = std::string("--") + key + " wants a whole number";
        return false;
    }
    out = int(v);
    return true;
}

bool timeStamp(const Options& o, const char* key, std::string& out, std::string& error) {
    static const std::regex pattern(R"(\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2})");
    auto it = o.named.find(key);
    if (it == o.named.end() || !std::regex_match(it->second, pattern)) {
        error = std::string("--") + key + " wants a time \"YYYY-MM-DD HH:MM:SS\"";
        return false;
    }
    out = it->second;
    return true;
}

int addActivity(Store& store, const Options& o) {
    Activity a;
    std::string error;
    auto desc = o.named.find("desc");
    if (desc == o.named.end()) error = "--desc is required";
    bool ok = error.empty() && number(o, "type", a.type, true, error) &&
              number(o, "id", a.id, false, error) && number(o, "rate", a.rate, false, error) &&
              number(o, "promptly", a.promptly, false, error) &&
              number(o, "prop-type", a.propType, false, error) && timeStamp(o, "start", a.startTime, error) &&
              timeStamp(o, "end", a.endTime, error);
    if (!ok) {
        std::fprintf(stderr, "snake-service activity-add: %s\n", error.c_str());
        return 2;
    }
    a.prizeDesc = desc->second;
    auto id = store.addActivity(a);
    if (!id) {
        std::fprintf(stderr, "snake-service activity-add: not stored (is id %d taken?)\n", a.id);
        return 1;
    }
    std::printf("activity %d added\n", *id);
    return 0;
}

// A listing the store could not read ends the command with a failure, not an empty list.
int storageFailed(const char* command) {
    std::fprintf(stderr, "snake-service %s: the storage could not be read\n", command);
    return 1;
}

int listActivities(Store& store) {
    auto all = store.activities();
    if (all.failed()) return storageFailed("activity-list");
    std::printf("id\ttype\tstartTime\tendTime\trate\tpromptly\tpropType\tprizeDesc\n");
    for (const auto& a : *all)
        std::printf("%d\t%d\t%s\t%s\t%d\t%d\t%d\t%s\n", a.id, a.type, a.startTime.c_str(), a.endTime.c_str(),
                    a.rate, a.promptly, a.propType, a.prizeDesc.c_str());
    return 0;
}

int listAccounts(Store& store) {
    auto all = store.accounts();
    if (all.failed()) return storageFailed("account-list");
    std::printf("id\tuid\tname\tlen\tbreakNum\tgoldNum\n");
    for (const auto& r : *all)
        std::printf("%d\t%s\t%s\t%d\t%d\t%d\n", r.id, r.uid.c_str(), r.name.c_str(), r.len, r.breakNum,
                    r.goldNum);
    return 0;
}

// --uid, checked as the service checks every account id.
bool accountId(const Options& o, std::string& out, std::string& error) {
    auto it = o.named.find("uid");
    if (it == o.named.end() || !wire::isSafeUid(it->second)) {
        error = "--uid wants 1 to 64 characters of A-Z a-z 0-9 _ -";
        return false;
    }
    out = it->second;
    return true;
}

int addAccount(Store& store, const Options& o) {
    wire::AccountRecord r;
    std::string error;
    auto name = o.named.find("name");
    if (name == o.named.end()) error = "--name is required";
    bool ok = error.empty() && accountId(o, r.uid, error) && number(o, "len", r.len, false, error) &&
              number(o, "break-num", r.breakNum, false, error) && number(o, "gold", r.goldNum, false, error);
    if (!ok) {
        std::fprintf(stderr, "snake-service account-add: %s\n", error.c_str());
        return 2;
    }
    r.name = name->second;
    r.bestBreakNum = r.breakNum;
    r.cardId = r.cardName = Store::kNoCard;  // a replaced account keeps its card data
    if (!store.saveAccount(r)) {
        std::fprintf(stderr, "snake-service account-add: not stored\n");
        return 1;
    }
    std::printf("account %s stored\n", r.uid.c_str());
    return 0;
}

int checkAccount(Store& store, const Options& o) {
    std::string uid, error;
    auto verdict = o.named.find("verdict");
    if (!accountId(o, uid, error) || verdict == o.named.end() ||
        (verdict->second != "0" && verdict->second != "1")) {
        std::fprintf(stderr, "snake-service account-check: %s\n",
                     error.empty() ? "--verdict wants 0 or 1" : error.c_str());
        return 2;
    }
    auto done = store.setCheck(uid, verdict->second == "1");
    if (done.failed()) return storageFailed("account-check");
    if (!done.isFound()) {
        std::fprintf(stderr, "snake-service account-check: no account %s\n", uid.c_str());
        return 1;
    }
    std::printf("account %s: isCheck %s\n", uid.c_str(), verdict->second.c_str());
    return 0;
}

int addHead(Store& store, const Options& o) {
    std::string uid, error;
    auto file = o.named.find("file");
    if (!accountId(o, uid, error) || file == o.named.end()) {
        std::fprintf(stderr, "snake-service head-add: %s\n",
                     error.empty() ? "--file is required" : error.c_str());
        return 2;
    }
    std::ifstream in(file->second, std::ios::binary);
    // Read one byte past the limit, never the whole of whatever the path names.
    std::string bytes(kHeadLimitBytes + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (bytes.empty()) {
        std::fprintf(stderr, "snake-service head-add: cannot read %s\n", file->second.c_str());
        return 1;
    }
    if (bytes.size() > kHeadLimitBytes) {
        std::fprintf(stderr, "snake-service head-add: %s is over %zu bytes, not a head picture\n",
                     file->second.c_str(), kHeadLimitBytes);
        return 1;
    }
    if (!store.saveHead(uid, bytes)) {
        std::fprintf(stderr, "snake-service head-add: not stored\n");
        return 1;
    }
    std::printf("head of %s stored (%zu bytes)\n", uid.c_str(), bytes.size());
    return 0;
}

int listPrizes(Store& store, const Options& o) {
    std::string uid, error;
    if (!accountId(o, uid, error)) {
        std::fprintf(stderr, "snake-service prize-list: %s\n", error.c_str());
        return 2;
    }
    auto taken = store.prizes(uid);
    if (taken.failed()) return storageFailed("prize-list");
    if (taken.isFound()) {
        for (int id : *taken) std::printf("%d\n", id);
    }
    return 0;
}

int copyStores(const Settings& settings, const Options& o) {
    if (o.words.size() != 2) {
        std::fprintf(stderr, "snake-service copy-store: wants FROM and TO (see --help)\n");
        return 2;
    }
    std::unique_ptr<Store> stores[2];
    for (int i = 0; i < 2; ++i) {
        Settings named = settings;
        std::string error;
        bool known = named.set("store", o.words[i], error);
        if (known) stores[i] = openStore(named, error);
        if (!stores[i]) {
            std::fprintf(stderr, "snake-service copy-store: %s\n", error.c_str());
            return known ? 1 : 2;
        }
    }
    std::string summary;
    bool ok = copyStore(*stores[0], *stores[1], summary);
    std::fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "snake-service copy-store: ", summary.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int runCommand(int argc, char** argv) {
    Options options;
    Settings settings;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "snake-service: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!loadSettings(options, settings, error)) {
        std::fprintf(stderr, "snake-service: %s\n", error.c_str());
        return 2;
    }
    if (options.command == "serve") {
        if (!options.words.empty() || !options.named.empty()) {
            std::fprintf(stderr, "snake-service serve: unexpected arguments (see --help)\n");
            return 2;
        }
        return serve(settings);
    }

    if (options.command == "copy-store") return copyStores(settings, options);
    auto store = openStore(settings, error);
    if (!store) {
        std::fprintf(stderr, "snake-service: %s\n", error.c_str());
        return 1;
    }
    if (options.command == "activity-add") return addActivity(*store, options);
    if (options.command == "activity-list") return listActivities(*store);
    if (options.command == "account-list") return listAccounts(*store);
    if (options.command == "account-add") return addAccount(*store, options);
    if (options.command == "account-check") return checkAccount(*store, options);
    if (options.command == "head-add") return addHead(*store, options);
    if (options.command == "prize-list") return listPrizes(*store, options);
    if (options.command == "migrate") {
        std::printf("store %s is up to date\n", settings.storeText().c_str());
        return 0;
    }
    if (options.command == "version-show") {
        auto version = store->version();
        if (version.failed()) return storageFailed("version-show");
        std::printf("%s\n", version.isFound() ? version->c_str() : "");
        return 0;
    }
    if (options.command == "version-set" && options.words.size() == 1) {
        if (!store->setVersion(options.words[0])) return 1;
        std::printf("version set to %s\n", options.words[0].c_str());
        return 0;
    }
    std::fprintf(stderr, "snake-service: unknown command '%s' (see --help)\n", options.command.c_str());
    return 2;
}

}  // namespace svc
