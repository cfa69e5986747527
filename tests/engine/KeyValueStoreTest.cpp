/*
 * Checks that a key-value store keeps typed values in a file from one instance to the next: a test
 * writes through one store object and reads back through another on the same path. Both an
 * explicit flush and the destruction of the store must get changes onto disk. Unreadable files and
 * a shared instance whose directory moves are tried as well.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/KeyValueStore.h"
#include "engine/base/Log.h"

using namespace eng;

TEST(KeyValueStorePersistence, TypedValuesSurviveReopen) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    {
        KeyValueStore store(path);
        EXPECT_EQ(store.getIntegerForKey("missing", 7), 7);
        EXPECT_EQ(store.getStringForKey("missing", "dflt"), "dflt");
        store.setBoolForKey("music", false);
        store.setIntegerForKey("shareCount", 3);
        store.setFloatForKey("volume", 0.5f);
        store.setStringForKey("version", "1.0.2 版");
        store.setStringForKey("empty", "");
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened(path);
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(reopened.getBoolForKey("music", true));
    EXPECT_EQ(reopened.getIntegerForKey("shareCount"), 3);
    EXPECT_FLOAT_EQ(reopened.getFloatForKey("volume"), 0.5f);
    EXPECT_EQ(reopened.getStringForKey("version"), "1.0.2 版");
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getStringForKey("empty", "x"), "");
    reopened.deleteValueForKey("shareCount");
    ASSERT_TRUE(reopened.flush());
    EXPECT_FALSE(KeyValueStore(path).hasKey("shareCount"));
}

TEST(KeyValueStorePersistence, UnflushedChangesAreWrittenOnDestruction) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    // The temporary store is destroyed at the end of this statement, so its file is written before
    // the next line opens it.
    KeyValueStore(path).setIntegerForKey("n", 9);
    EXPECT_EQ(KeyValueStore(path).getIntegerForKey("n"), 9);
}

TEST(KeyValueStorePersistence, CorruptFileIsKeptAsideNotLost) {
    // Broken text, and nesting deep enough to overflow a recursive parser's stack.
    for (const std::string& text : {std::string("{not json"), "{\"n\":" + std::string(200000, '[')}) {
        TempDir dir;
        std::string path = dir.write("prefs.json", text);
        std::vector<std::string> lines;
        setLogSink([&](const std::string& l) { lines.push_back(l); });
        KeyValueStore store(path);
        // The sink appends to a vector local to this pass, so it has to be replaced before that
        // vector goes away.
        setLogSink({});
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(store.getIntegerForKey("n", 5), 5);
        EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".corrupt"), text);
    }
}

TEST(KeyValueStorePersistence, SharedStoreFollowsTheWritableDirectory) {
    TempDir a, b;
    FileUtils& files = FileUtils::getInstance();
    std::string saved = files.getWritablePath();
    files.setWritablePath(a.path());
    KeyValueStore::getInstance().setIntegerForKey("n", 1);
    files.setWritablePath(b.path());
    EXPECT_FALSE(KeyValueStore::getInstance().hasKey("n"));  // a fresh store in the new place
    EXPECT_EQ(KeyValueStore(a.file("preferences.json")).getIntegerForKey("n"), 1);  // the old one was flushed
    // The path belongs to a process-wide object. Only EXPECT checks come before this line, so a
    // failed one still gets here.
    files.setWritablePath(saved);
}
