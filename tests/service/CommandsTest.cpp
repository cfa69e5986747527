// The operator's commands and the settings, through the built program.
#include <fstream>
#include <sstream>

#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Each command is a separate run of the program, so what one run stores reaches the next only
// through the data directory. The service is started on that directory last and has to serve what
// the commands left there.
TEST(Commands, HelpActivitiesVersionAndAccounts) {
    TempDir dir;
    const std::string data = " --data " + dir.path.string();
    auto help = runCommand("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word :
         {"serve", "activity-add", "activity-list", "version-set", "account-list", "room_size"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;

    // No --id is given, and the listing below shows the activity under id 1.
    EXPECT_EQ(runCommand("activity-add --type 3 --desc 'Gold rush' --start '2026-12-01 00:00:00' --end "
                         "'2027-01-01 00:00:00' --rate 2 --promptly 1 --prop-type 300" +
                         data)
                  .status,
              0);
    // Takes an explicit id and leaves out rate, promptly and prop type, which are therefore
    // optional.
    EXPECT_EQ(runCommand("activity-add --id 9 --type 5 --desc Notice --start '2026-12-01 00:00:00' --end "
                         "'2027-01-01 00:00:00'" +
                         data)
                  .status,
              0);
    auto list = runCommand("activity-list" + data);
    // The columns are id, type, start, end, rate, promptly, prop type and description, separated
    // by tabs.
    EXPECT_NE(list.out.find("1\t3\t2026-12-01 00:00:00\t2027-01-01 00:00:00\t2\t1\t300\tGold rush"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("9\t5\t"), std::string::npos);

    // Status 2 means that the command line itself is wrong: a missing option, an unreadable date,
    // an unknown command or address. Status 1 means that it was understood but refused, here
    // because id 9 is already taken.
    struct Bad {
        const char* args;
        int status;
    } bad[] = {
        {"activity-add --desc x --start '2026-12-01 00:00:00' --end '2027-01-01 00:00:00'", 2},  // no type
        {"activity-add --type 3 --desc x --start yesterday --end '2027-01-01 00:00:00'", 2},
        {"activity-add --id 9 --type 3 --desc x --start '2026-12-01 00:00:00' --end '2027-01-01 00:00:00'",
         1},
        {"no-such-command", 2},
        {"serve --listen nowhere", 2},
    };
    for (const auto& b : bad) EXPECT_EQ(runCommand(std::string(b.args) + data).status, b.status) << b.args;
    // Too big to be a head picture: refused, and the stored one stays.
    EXPECT_EQ(runCommand("head-add --uid seeded_1 --file " + (dir.path / "huge.png").string() + data).status, 1);

    EXPECT_EQ(runCommand("version-set v1.3" + data).status, 0);
    EXPECT_EQ(runCommand("version-show" + data).out, "v1.3\n");

    ServiceProcess process(dir.path, dir.path / "serve.log");
    ASSERT_NE(process.port, 0);
    Client client(process.port);
    EXPECT_EQ(client.form("method=getVersion").body, "v1.3");
    EXPECT_NE(client.form("method=activityInfo").body.find("\"prizeDesc\":\"Gold rush\""), std::string::npos);
    // Only three members are set, but the UPLOAD form writes the whole record, which the service
    // requires.
    wire::AccountRecord r;
    r.uid = "listed_one";
    r.name = "Listed";
    r.len = 12;
    // This service is started without a des_key setting, so the upload is encrypted with the key
    // built into the program.
    std::string cipher =
        wire::desEncrypt(r.toJson(wire::AccountRecord::Form::UPLOAD), svc::Settings::buildDesKey());
    ASSERT_EQ(
        client
            .post(svc::Api::kAccountPath.data(),
                  gameMultipart("Z", "encData", "listed_one_enc", "application/octet-stream", cipher, false),
                  boundaryType("Z"))
            .body,
        "1");
    // The command reads the data directory while the service is still running on it, and already
    // sees the uploaded account.
    EXPECT_NE(runCommand("account-list" + data).out.find("1\tlisted_one\tListed\t12"), std::string::npos);
}

TEST(Commands, AccountsHeadsAndPrizesSeededForTheBoards) {
    TempDir dir;
    const std::string data = " --data " + dir.path.string();
    EXPECT_EQ(
        runCommand("account-add --uid seeded_1 --name 'Long one' --len 480 --break-num 7 --gold 30" + data)
            .status,
        0);
    EXPECT_EQ(runCommand("account-add --uid seeded_2 --name Short --len 20" + data).status, 0);
    {
        // The enclosing block closes both files, and so flushes them, before a command reads them.
        std::ofstream png(dir.path / "head.png", std::ios::binary);
        // Not a real picture: the bytes only have to come back unchanged from getHead below.
        png << "\x89PNG fake";
        std::ofstream huge(dir.path / "huge.png", std::ios::binary);
        // One byte over the limit, the smallest size that has to be refused.
        huge << std::string(svc::kHeadLimitBytes + 1, 'x');
    }
    EXPECT_EQ(runCommand("head-add --uid seeded_1 --file " + (dir.path / "head.png").string() + data).status,
              0);
    for (const char* id : {"4", "9"})  // prizes are taken from existing activities only
        ASSERT_EQ(
            runCommand(std::string("activity-add --id ") + id +
                       " --type 3 --desc Gold --start '2026-01-01 00:00:00' --end '2027-01-01 00:00:00'" +
                       data)
                .status,
            0);
    // A bad or missing option gives 2, while a well-formed command whose file cannot be read gives
    // 1.
    struct Bad {
        const char* args;
        int status;
    } bad[] = {
        {"account-add --uid ../x --name Evil", 2},
        {"account-add --uid ok_id", 2},  // no name
        {"account-add --uid ok_id --name N --len lots", 2},
        {"head-add --uid seeded_1 --file /nonexistent/head.png", 1},
        {"head-add --uid seeded_1", 2},
        {"prize-list", 2},
    };
    for (const auto& b : bad) EXPECT_EQ(runCommand(std::string(b.args) + data).status, b.status) << b.args;
    // Too big to be a head picture: refused, and the stored one stays.
    EXPECT_EQ(runCommand("head-add --uid seeded_1 --file " + (dir.path / "huge.png").string() + data).status, 1);
    // The whole output is compared, so it also shows that the refused account-add commands left no
    // row. The second account was added without break count and gold, and both are listed as 0.
    EXPECT_EQ(runCommand("account-list" + data).out,
              "id\tuid\tname\tlen\tbreakNum\tgoldNum\n1\tseeded_1\tLong "
              "one\t480\t7\t30\n2\tseeded_2\tShort\t20\t0\t0\n");

    ServiceProcess process(dir.path, dir.path / "serve.log");
    ASSERT_NE(process.port, 0);
    Client client(process.port);
    EXPECT_EQ(client.form("method=getHead&uid=seeded_1.png").body, "\x89PNG fake");
    EXPECT_NE(client.form("method=userTop&type=len&startPos=0").body.find("\"uid\":\"seeded_1\""),
              std::string::npos);
    EXPECT_EQ(client.form("method=saveUserPrize&uid=seeded_2&prizeId=4").body.empty(), false);
    client.form("method=saveUserPrize&uid=seeded_2&prizeId=9");
    // The prizes were taken through the running service and are read here by a separate process,
    // one id per line.
    EXPECT_EQ(runCommand("prize-list --uid seeded_2" + data).out, "4\n9\n");
    // An account without prizes prints nothing, unlike a missing --uid, which is an error.
    EXPECT_EQ(runCommand("prize-list --uid seeded_1" + data).out, "");
}

TEST(Commands, ConfigFileThenEnvironmentAndTheKeyIsNeverLogged) {
    TempDir dir;
    const std::string key = "Zq9Wx7Kp";
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before the service reads it.
    std::ofstream(dir.path / "service.conf")
        << "# test settings\nroom_size = 2\ndes_key = " << key << "\nroom_timeout = 30\n";
    setenv("SNAKE_SERVICE_ROOM_SIZE", "1", 1);  // the environment beats the file
    ServiceProcess process({"serve", "--config", (dir.path / "service.conf").string(), "--listen",
                            "127.0.0.1:0", "--data", (dir.path / "data").string()},
                           dir.path / "serve.log");
    // The service got its copy of the environment when it was started; removing the variable here
    // keeps it from reaching later commands and tests.
    unsetenv("SNAKE_SERVICE_ROOM_SIZE");
    ASSERT_NE(process.port, 0);
    Client client(process.port);
    EXPECT_NE(client.form("method=battle&uid=a").body, client.form("method=battle&uid=b").body);
    // An unknown account is answered with "-1", but encrypted. That it decrypts with this key
    // shows that des_key was taken from the file.
    EXPECT_EQ(wire::desDecrypt(client.form("method=getUserById&uid=a").body, key), "-1");
    process.kill(15);
    std::string log = readAll(dir.path / "serve.log");
    // The file says 2 and the environment says 1, so this line of the log shows which of them won.
    EXPECT_NE(log.find("room size 1"), std::string::npos) << log;
    EXPECT_EQ(log.find(key), std::string::npos) << "the DES key leaked into the log";

    // The command only shows the version, yet it fails on a bad room size, and below on a
    // five-character key where DES needs eight bytes: the settings are checked whatever the
    // command uses.
    std::ofstream(dir.path / "bad.conf") << "room_size = many\n";
    EXPECT_EQ(runCommand("version-show --config " + (dir.path / "bad.conf").string()).status, 2);
    std::ofstream(dir.path / "short.conf") << "des_key = short\n";
    EXPECT_EQ(runCommand("version-show --config " + (dir.path / "short.conf").string()).status, 2);
}
