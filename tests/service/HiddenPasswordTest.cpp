// What the start-up log and the errors show of a server's address: never any part of its
// password, whatever characters the password holds.
#include <gtest/gtest.h>

#include "service/Settings.h"

TEST(HiddenPassword, NoPartOfAPasswordIsShown) {
    struct Case {
        const char* key;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"rooms", "redis://:hunter2@10.0.0.5:6379/1", "redis://:***@10.0.0.5:6379/1"},
        {"rooms", "redis://hunter2@10.0.0.5:6379/1",
         "redis://:***@10.0.0.5:6379/1"},  // a bare one is the password
        {"rooms", "redis://snake:hunter2@10.0.0.5:6379/1", "redis://snake:***@10.0.0.5:6379/1"},
        {"rooms", "redis://:hunter2/x?y@10.0.0.5:6379/1", "redis://:***@10.0.0.5:6379/1"},
        {"rooms", "redis://:x@hunter2@10.0.0.5:6379/1", "redis://:***@10.0.0.5:6379/1"},
        {"rooms", "redis://10.0.0.5:6379/1", "redis://10.0.0.5:6379/1"},
        {"store", "postgresql://snake:hunter2@db.example/snake", "postgresql://snake:***@db.example/snake"},
        {"store", "postgresql://snake:hunter2?x@db.example/snake", "postgresql://snake:***@db.example/snake"},
        {"store", "postgres://db.example/snake?user=snake&password=hunter2&sslmode=require",
         "postgres://db.example/snake?user=snake&password=***&sslmode=require"},
        {"store", "postgresql://snake@db.example:5432/snake", "postgresql://snake@db.example:5432/snake"},
    };
    for (const auto& c : cases) {
        svc::Settings s;
        std::string error;
        ASSERT_TRUE(s.set(c.key, c.value, error)) << c.value << ": " << error;
        EXPECT_EQ(std::string(c.key) == "rooms" ? s.roomsText() : s.storeText(), c.shown) << c.value;
        EXPECT_EQ(s.describe().find("hunter2"), std::string::npos) << c.value;
    }
}
