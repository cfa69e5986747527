#pragma once
// The service's settings: defaults, then a config file, then the environment, then the command
// line, each overriding the one before. The DES key is a secret: describe() never shows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace svc {

struct Settings {
    std::string host = "127.0.0.1";
    uint16_t port = 8090;
    std::string dataDir;                 // empty: the user's data directory (see defaultDataDir)
    std::string storeUri;                // empty: SQLite in dataDir; else a PostgreSQL URI
    int storeConnections = 4;            // connections to PostgreSQL per instance
    std::string roomsUri;                // empty: PK rooms in this process; else a redis:// URI
    std::string desKey = buildDesKey();  // the game's build setting SNAKE_DES_KEY unless configured
    int roomSize = 10;                   // players per PK room
    int roomTimeoutSeconds = 10;         // a silent player leaves the room after this
    size_t formLimitBytes = 1 << 20;     // form posts (a long snake's state is tens of KB)
    size_t uploadLimitBytes = 4 << 20;   // multipart uploads (head pictures, accounts)
    int pageSize = 20;                   // leaderboard rows per "userTop" reply
    int threads = 2;                     // I/O threads of the HTTP server (they serve the PK relay)
    int storageThreads = 2;              // workers for storage, uploads and archives
    int idleTimeoutSeconds = 60;         // a keep-alive connection with no request is closed
    int headerTimeoutSeconds = 15;       // a request head must be in this long after it began
    int maxConnections = 0;              // open connections at most; 0: what the open-file limit allows
    size_t gzipMinBytes = 512;           // replies at least this long are gzipped when asked
    bool relayGzip = true;               // PK states packed when posted, relayed gzipped to who takes it
    std::string metricsHost;             // where GET /metrics is served; empty: nowhere
    uint16_t metricsPort = 0;

    // Reads "key = value" lines (# starts a comment). False with a message when a line is bad.
    bool loadFile(const std::string& path, std::string& error);
    // SNAKE_SERVICE_<KEY> for every key, e.g. SNAKE_SERVICE_ROOM_SIZE, SNAKE_SERVICE_DES_KEY.
    bool loadEnvironment(std::string& error);
    bool set(const std::string& key, const std::string& value, std::string& error);
    // "HOST:PORT"
    bool setListen(const std::string& hostPort, std::string& error);
    // "HOST:PORT" for the metrics, or "off"
    bool setMetricsListen(const std::string& hostPort, std::string& error);
    // Empty when usable, else what is wrong.
    std::string validate() const;
    // The store setting as given: "sqlite:DIR" or the PostgreSQL URI (password hidden).
    std::string storeText() const;
    // The rooms setting as given: "local" or the Redis URI (password hidden).
    std::string roomsText() const;
    // Every setting for the start-up log, the DES key only as "set"/"missing".
    std::string describe() const;

    static std::vector<std::string> keys();
    static std::string buildDesKey();
    static std::string defaultDataDir();
};

}  // namespace svc
