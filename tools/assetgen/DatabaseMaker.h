// The shipped database "snake.sqlite": the schema and the read-only rows from assets/db/*.sql.
#pragma once

#include <string>

namespace assetgen {

class DatabaseMaker {
public:
    // Runs dbDir/schema.sql first, then every other .sql file of dbDir in name order.
    static bool build(const std::string& dbDir, const std::string& outPath, std::string* error);
};

}  // namespace assetgen
