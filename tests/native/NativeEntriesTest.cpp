// The platform half's four native entries: the phone's application loads the game as a shared
// library and looks them up by name, and the desktop program keeps them too. Both are checked
// as built: the library through dlopen, the program through its dynamic symbol table.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const char* const kEntries[] = {
    "Java_com_tarven_utils_JNIObject_wxCallBack",
    "Java_com_tarven_utils_JNIObject_shareReward",
    "Java_com_tarven_utils_JNIObject_modDiamod",
    "Java_com_tarven_snake_ImagePicker_onImageSaved",
};

std::string buildDir() {
    const char* build = std::getenv("SNAKE_BUILD");
    return build ? build : ".";
}

// Every line a command prints.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

TEST(NativeEntries, TheSharedLibraryExportsEachOneAndItCanBeCalled) {
    const std::string path = buildDir() + "/libsnake.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : kEntries) EXPECT_NE(dlsym(library, name), nullptr) << name;

    // Called as the platform half calls them, from a thread of its own: each only hands its work
    // to the game's main thread (not running here), so each returns at once.
    auto wxCallBack =
        reinterpret_cast<void (*)(const char*, const char*, const char*)>(dlsym(library, kEntries[0]));
    auto shareReward = reinterpret_cast<void (*)()>(dlsym(library, kEntries[1]));
    auto modDiamod = reinterpret_cast<void (*)(int, int)>(dlsym(library, kEntries[2]));
    auto onImageSaved = reinterpret_cast<void (*)(const char*)>(dlsym(library, kEntries[3]));
    ASSERT_TRUE(wxCallBack && shareReward && modDiamod && onImageSaved);
    std::thread([&] {
        wxCallBack("wx1", "Nick", "http://127.0.0.1:1/h.png");
        wxCallBack(nullptr, nullptr, nullptr);
        shareReward();
        modDiamod(20, 3);
        onImageSaved("/tmp/pick.png");
        onImageSaved(nullptr);
    }).join();
    EXPECT_EQ(dlclose(library), 0);
}

TEST(NativeEntries, TheProgramKeepsAndExportsEachOne) {
    const std::string symbols = output("nm -D --defined-only '" + buildDir() + "/snake' 2>&1");
    for (const char* name : kEntries) EXPECT_NE(symbols.find(name), std::string::npos) << name;
}

}  // namespace
