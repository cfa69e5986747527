// snake_area() in a small CMake project written into a temporary folder: which files each area
// gets, which areas its dependencies stand for, and the declarations it refuses.
#include "engine/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Checks the CMake function by running the real CMake on generated projects. SetUp fills a fresh
// source tree; configure() writes a project around the given declarations, runs CMake as a child
// process and reads back its console output, the area manifest and the list of library sources.
// One test compares those texts for a valid project, the other looks for the reason in the output
// of declarations that must stop the configuration.
class AreasCMakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tree.path().empty());
        const char* source = std::getenv("SNAKE_SOURCE");
        ASSERT_NE(source, nullptr) << "SNAKE_SOURCE names the source root";
        areasModule = fs::path(source) / "cmake" / "Areas.cmake";
        // The tree is laid out for edge cases: two names that differ only in case, a folder
        // holding just a header, sources nested two folders below ui, and empty, whose single
        // source lies in a subfolder.
        for (const char* file : {"app/Main.cpp", "app/main.cpp", "app/App.h", "ui/Panel.cpp", "ui/Panel.h",
                                 "ui/widgets/Button.cpp", "ui/widgets/Button.h", "ui/widgets/deep/Knob.cpp",
                                 "base/Types.h", "empty/sub/Only.cpp"}) {
            write(file, "");
        }
    }

    void write(const std::string& name, const std::string& text) {
        const fs::path path = fs::path(tree.path()) / "src" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that does not exist reads as an empty string, so configure() can call this even when
    // CMake stopped before writing its results.
    std::string read(const std::string& name) {
        std::ifstream in(fs::path(tree.path()) / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Configures a project of the given declarations; true when CMake succeeded. Its output is
    // left in `output`, each area's library sources (relative) in `sources`.
    bool configure(const std::string& declarations) {
        // The appended function is deferred to the end of the top directory, when the areas have
        // been declared. It walks the SNAKE_AREAS property and writes one line per absolute source
        // path, such as "ui ui/Panel.cpp"; the NOTFOUND of a library without sources is not
        // absolute and so drops out.
        write("CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.16)\n"
              "project(fixture LANGUAGES CXX)\n"
              "include(" + areasModule.generic_string() + ")\n" + declarations +
              "function(write_sources)\n"
              "  get_property(areas GLOBAL PROPERTY SNAKE_AREAS)\n"
              "  foreach(area ${areas})\n"
              "    get_target_property(files ${area} SOURCES)\n"
              "    foreach(file ${files})  # none (NOTFOUND) for an INTERFACE library\n"
              "      if(IS_ABSOLUTE \"${file}\")\n"
              "        file(RELATIVE_PATH file ${CMAKE_SOURCE_DIR} ${file})\n"
              "        file(APPEND ${CMAKE_BINARY_DIR}/sources.txt \"${area} ${file}\\n\")\n"
              "      endif()\n"
              "    endforeach()\n"
              "  endforeach()\n"
              "endfunction()\n"
              "cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL write_sources)\n");
        const fs::path root(tree.path());
        // The paths are quoted in case they contain spaces, and standard error joins the same file
        // because CMake reports fatal errors there.
        const std::string command = std::string("\"") + SNAKE_CMAKE + "\" -S \"" + (root / "src").string() +
                                    "\" -B \"" + (root / "build").string() + "\" > \"" +
                                    (root / "output.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        output = read("output.txt");
        manifest = read("build/areas.txt");
        sources = read("build/sources.txt");
        return status == 0;
    }

    TempDir tree{"areas-cmake"};
    fs::path areasModule;
    std::string output, manifest, sources;
};

TEST_F(AreasCMakeTest, AreasGetTheirOwnFilesAndTheAreasTheirDependenciesStandFor) {
    // `ui` is declared before its sub-area `widgets`; `sum` is a plain target of areas.
    ASSERT_TRUE(
        configure("snake_area(NAME base DIR base)\n"
                  "snake_area(NAME ui DIR ui/ DEPS base OUTSIDE_HEADERS SDL boost/)\n"
                  "snake_area(NAME widgets DIR ui/widgets DEPS base)\n"
                  "add_library(sum INTERFACE)\n"
                  "target_link_libraries(sum INTERFACE ui widgets)\n"
                  "snake_area(NAME app DIR app KIND OBJECT DEPS sum LIBS m EXCLUDE main.cpp)\n"))
        << output;
    EXPECT_EQ(sources,
              "ui ui/Panel.cpp\n"
              "widgets ui/widgets/Button.cpp\n"
              "widgets ui/widgets/deep/Knob.cpp\n"
              "app app/Main.cpp\n")
        << "base has no .cpp: an INTERFACE library; app/main.cpp is left out of app's library";
    // The manifest's first line is skipped and not compared. In the rest, `sum` is replaced by the
    // areas it links, ui and widgets, the folder ui/ appears without its slash, and app/main.cpp
    // is still listed although EXCLUDE kept it out of the library.
    EXPECT_EQ(manifest.substr(manifest.find('\n') + 1),
              "area base base\n"
              "file base base/Types.h\n"
              "area ui ui\n"
              "dep ui base\n"
              "header ui SDL\n"
              "header ui boost/\n"
              "file ui ui/Panel.cpp\n"
              "file ui ui/Panel.h\n"
              "area widgets ui/widgets\n"
              "dep widgets base\n"
              "file widgets ui/widgets/Button.cpp\n"
              "file widgets ui/widgets/Button.h\n"
              "file widgets ui/widgets/deep/Knob.cpp\n"
              "area app app\n"
              "dep app ui\n"
              "dep app widgets\n"
              "file app app/App.h\n"
              "file app app/Main.cpp\n"
              "file app app/main.cpp\n");
}

TEST_F(AreasCMakeTest, FaultyDeclarationsStopTheConfigurationWithTheReason) {
    // The reason is a fragment looked up in CMake's output. In the last case sub takes the only
    // file under empty, which leaves the outer area nothing to compile.
    struct Case {
        const char* declarations;
        const char* reason;
    } cases[] = {
        {"snake_area(NAME ui)\n", "NAME and DIR are required"},
        {"snake_area(NAME ui DIR nowhere)\n", "no folder"},
        {"snake_area(NAME ui DIR ../ui)\n", "DIR is a folder under the source root"},
        {"snake_area(NAME ui DIR ui KIND SHARED)\n", "KIND is STATIC, OBJECT or INTERFACE"},
        {"snake_area(NAME ui DIR ui FOO)\n", "unknown arguments FOO"},
        {"snake_area(NAME ui DIR ui OUTSIDE_HEADERS \"SDL h\")\n", "starts of header names"},
        {"snake_area(NAME ui DIR ui)\nsnake_area(NAME panel DIR ui)\n", "already declares the area ui"},
        {"snake_area(NAME empty DIR empty)\nsnake_area(NAME sub DIR empty/sub)\n",
         "declare it KIND INTERFACE"},
    };
    for (const Case& c : cases) {
        // Each case starts without a build folder, so neither CMake's cache nor results of the
        // case before can affect it.
        fs::remove_all(fs::path(tree.path()) / "build");
        EXPECT_FALSE(configure(c.declarations)) << c.declarations;
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.declarations << output;
    }
}

}  // namespace
