// The layer check on small trees written into a temporary folder: which includes between areas it
// lets through, which it reports (and how), and the cycles it finds.
#include "engine/TempDir.h"
#include "tools/layercheck/LayerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using layercheck::AreaMap;

// Areas: app uses ui, ui uses base (so app reaches base through ui); net stands alone; ui/widgets
// is an area of its own inside ui. Only base and ui include SDL's headers, only net Boost's.
const char* const kManifest =
    "# test tree\n"
    "area app app\n"
    "area ui ui\n"
    "area widgets ui/widgets\n"
    "area base base\n"
    "area net net\n"
    "dep app ui\n"
    "dep ui base\n"
    "dep widgets base\n"
    "header base SDL\n"
    "header ui SDL\n"
    "header net boost/\n"
    "file app app/Main.cpp\n"
    "file ui ui/Panel.h\n"
    "file widgets ui/widgets/Button.h\n"
    "file base base/Types.h\n"
    "file net net/Socket.h\n";

// Feeds the layer checker small manifests and source files and compares what it reports. The
// fixture parses one shared manifest into `areas` and writes headers it lists; a test then
// rewrites files, has the checker scan the tree and judges the result. Problems come back as
// message strings, so the tests count them and search them for fragments. The AreaMapTest cases
// need no files: they parse manifest text and query the map.
class LayerCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root.path().empty());
        // app/Main.cpp is left out although the manifest lists it: tests write their own version,
        // and one relies on its absence.
        for (const char* header : {"ui/Panel.h", "ui/widgets/Button.h", "base/Types.h", "net/Socket.h"}) {
            write(header, "#pragma once\n");
        }
        std::string error;
        ASSERT_TRUE(areas.parse(kManifest, error)) << error;
    }

    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(root.path()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Scans the tree with the given text as app/Main.cpp. The read errors are appended to the
    // forbidden includes, so a file that could not be read does not pass for an allowed include.
    std::vector<std::string> problemsOfMain(const std::string& text) {
        write("app/Main.cpp", text);
        std::vector<std::string> errors;
        auto includes = layercheck::readCrossIncludes(areas, root.path(), errors);
        auto problems = layercheck::forbiddenIncludes(areas, includes);
        problems.insert(problems.end(), errors.begin(), errors.end());
        return problems;
    }

    TempDir root{"layercheck"};
    AreaMap areas;
};

TEST_F(LayerCheckTest, IncludesAreAllowedOnlyAlongDeclaredDependencies) {
    // The other files include nothing, so a problem can only come from the case's text. Quotes,
    // angle brackets, a relative path or loose spacing all lead to the same verdict for
    // net/Socket.h, whereas directives inside comments and string literals do not count.
    struct Case {
        const char* text;
        bool allowed;
    } cases[] = {
        {"#include \"ui/Panel.h\"\n", true},                      // a direct dependency
        {"#include \"base/Types.h\"\n", true},                    // through ui
        {"#include \"net/Socket.h\"\n", false},                   // not a dependency at all
        {"#include \"ui/widgets/Button.h\"\n", false},            // inside ui's folder, but its own area
        {"#include <net/Socket.h>\n", false},                     // angle brackets reach the root too
        {"#include \"../net/Socket.h\"\n", false},                // next to the including file
        {"  #  include   \"net/Socket.h\"  // why\n", false},     // spacing of the directive
        {"#include \"app/Missing.h\"\n#include <vector>\n#include \"SDL.h\"\n", true},  // outside headers
        {"// #include \"net/Socket.h\"\n", true},
        {"/* old:\n#include \"net/Socket.h\"\n*/ int x;\n", true},
        {"/* a */ #include \"net/Socket.h\"\n", false},           // code after a closed comment
        {"const char* s = \"#include \\\"net/Socket.h\\\"\";\n", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(problemsOfMain(c.text).empty(), c.allowed) << c.text;
    }
}

TEST_F(LayerCheckTest, AForbiddenIncludeNamesFileIncludeBothAreasAndWhatIsAllowed) {
    const std::vector<std::string> problems = problemsOfMain("#include \"ui/Panel.h\"\n\n#include \"net/Socket.h\"\n");
    ASSERT_EQ(problems.size(), 1u);
    const std::string& message = problems[0];
    for (const char* part : {"app/Main.cpp:3: error:", "\"net/Socket.h\"", "area net (net)", "area app (app)",
                             "only base (base), ui (ui)", "DEPS of snake_area(NAME app"}) {
        EXPECT_NE(message.find(part), std::string::npos) << part << " missing in: " << message;
    }
}

TEST_F(LayerCheckTest, GuardedOutsideHeadersOnlyInTheAreasNamingThem) {
    // Header names are matched by their start: SDL covers SDL_ttf.h and SDL2/SDL_image.h, but
    // boost/ does not cover boostless.h. The permission does not pass along dependencies: app uses
    // ui, which may include SDL.h, yet the same include in app is a problem.
    struct Case {
        const char* file;
        const char* text;
        size_t problems;
    } cases[] = {
        {"ui/Panel.h", "#include <SDL.h>\n#include \"SDL_ttf.h\"\n", 0},
        {"base/Types.h", "#include <SDL2/SDL_image.h>\n", 0},
        {"net/Socket.h", "#include <boost/asio.hpp>\n", 0},
        {"app/Main.cpp", "#include <SDL.h>\n", 1},
        {"app/Main.cpp", "#include <SDL.h>\n#include <boost/beast.hpp>\n#include <vector>\n", 2},
        {"ui/widgets/Button.h", "#include <SDL_ttf.h>\n", 1},  // not even inside ui's folder
        {"net/Socket.h", "// #include <SDL.h>\n#include <boostless.h>\n", 0},
    };
    for (const Case& c : cases) {
        // The files are emptied first so that includes left by the case before do not add to the
        // count. This also creates app/Main.cpp, whose absence would be a read error.
        for (const char* file :
             {"app/Main.cpp", "ui/Panel.h", "ui/widgets/Button.h", "base/Types.h", "net/Socket.h"})
            write(file, "");
        write(c.file, c.text);
        std::vector<std::string> errors;
        EXPECT_EQ(layercheck::forbiddenOutsideIncludes(areas, root.path(), errors).size(), c.problems)
            << c.file << ": " << c.text;
        EXPECT_TRUE(errors.empty());
    }
    write("app/Main.cpp", "\n#include <SDL_mixer.h>\n");
    std::vector<std::string> errors;
    const std::vector<std::string> problems =
        layercheck::forbiddenOutsideIncludes(areas, root.path(), errors);
    ASSERT_EQ(problems.size(), 1u);
    // The expected text names ui before base, the order in which the manifest declares the areas,
    // although its header records name base first.
    for (const char* part : {"app/Main.cpp:2: error: #include <SDL_mixer.h>", "only ui (ui), base (base)",
                             "\"SDL\"", "not area app (app)", "OUTSIDE_HEADERS SDL"}) {
        EXPECT_NE(problems[0].find(part), std::string::npos) << part << " missing in: " << problems[0];
    }
}

TEST_F(LayerCheckTest, AFileThatCannotBeReadIsAnError) {
    std::vector<std::string> errors;
    layercheck::readCrossIncludes(areas, root.path(), errors);  // app/Main.cpp was never written
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("app/Main.cpp"), std::string::npos) << errors[0];
}

TEST_F(LayerCheckTest, IncludeCyclesBetweenAreasAreFoundWithOneIncludePerStep) {
    write("net/Socket.h", "#include \"app/Main.h\"\n");
    write("app/Main.h", "#pragma once\n");
    std::string error;
    AreaMap cyclic;
    // The shared manifest does not list app/Main.h, the header through which net reaches app, so
    // this test parses an extended one. The repeated record for net/Socket.h is accepted.
    ASSERT_TRUE(cyclic.parse(std::string(kManifest) + "file net net/Socket.h\nfile app app/Main.h\n", error)) << error;
    write("app/Main.cpp", "#include \"ui/Panel.h\"\n");
    std::vector<std::string> errors;
    // At this point the steps are app to ui and net to app, which do not close. After the rewrite
    // below app includes net, and app to net to app is a cycle. The first result keeps what was
    // read here, so both can be judged afterwards.
    auto acyclic = layercheck::readCrossIncludes(cyclic, root.path(), errors);
    write("app/Main.cpp", "#include \"net/Socket.h\"\n");
    auto includes = layercheck::readCrossIncludes(cyclic, root.path(), errors);
    EXPECT_TRUE(errors.empty());

    EXPECT_TRUE(layercheck::includeCycles(cyclic, acyclic).empty());
    const std::vector<std::string> cycles = layercheck::includeCycles(cyclic, includes);
    ASSERT_EQ(cycles.size(), 1u);
    for (const char* part : {"app (app) -> net (net) -> app (app)", "app/Main.cpp:1: #include \"net/Socket.h\"",
                             "net/Socket.h:1: #include \"app/Main.h\""}) {
        EXPECT_NE(cycles[0].find(part), std::string::npos) << part << " missing in: " << cycles[0];
    }
}

TEST(AreaMapTest, DeclaredDependencyCyclesAreReported) {
    // In the second case a reaches c both directly and through b, which is no cycle; an area that
    // depends on itself is one.
    struct Case {
        const char* deps;
        const char* cycle;  // empty: none
    } cases[] = {
        {"dep a b\ndep b c\n", ""},
        {"dep a b\ndep b c\ndep a c\n", ""},
        {"dep a a\n", "a -> a"},
        {"dep a b\ndep b a\n", "a -> b -> a"},
        {"dep a b\ndep b c\ndep c a\n", "a -> b -> c -> a"},
    };
    for (const Case& c : cases) {
        AreaMap areas;
        std::string error;
        // Parsing succeeds even when the dependencies are cyclic; finding that is left to
        // dependencyCycles().
        ASSERT_TRUE(areas.parse(std::string("area a a\narea b b\narea c c\n") + c.deps, error)) << error;
        const std::vector<std::string> cycles = layercheck::dependencyCycles(areas);
        if (*c.cycle == '\0') {
            EXPECT_TRUE(cycles.empty()) << c.deps;
        } else {
            ASSERT_EQ(cycles.size(), 1u) << c.deps;
            EXPECT_NE(cycles[0].find(c.cycle), std::string::npos) << cycles[0];
        }
    }
}

TEST(AreaMapTest, MalformedManifestsAreRefusedWithTheReason) {
    // Records are refused for their shape and for what they refer to: an area name may be declared
    // once, and dep and file must name declared areas.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"area a a\narea a b\n", "declared twice"},
        {"area a a\ndep a b\n", "depends on \"b\", which is not a declared area"},
        {"file a a/X.h\n", "\"a\" is not a declared area"},
        {"area a a\nlink a b\n", "unknown record"},
        {"area a\n", "line 1: expected three words"},
        {"area a a extra\n", "expected three words"},
    };
    for (const Case& c : cases) {
        AreaMap areas;
        std::string error;
        EXPECT_FALSE(areas.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(AreaMapTest, TheDeepestAreaOwnsAFile) {
    AreaMap areas;
    std::string error;
    ASSERT_TRUE(areas.parse("area ui ui\narea widgets ui/widgets\narea uix uix\n", error)) << error;
    // Matching goes by whole folder names: uix/Other.h belongs to uix although its path begins
    // with ui, and uiy/Other.h has no owner. Knob.h lies under both ui and ui/widgets, and the
    // deeper folder wins.
    struct Case {
        const char* path;
        const char* owner;  // empty: none
    } cases[] = {
        {"ui/Panel.h", "ui"}, {"ui/widgets/Button.h", "widgets"}, {"ui/widgets/deep/Knob.h", "widgets"},
        {"uix/Other.h", "uix"}, {"uiy/Other.h", ""}, {"ui", ""},
    };
    for (const Case& c : cases) {
        const layercheck::Area* owner = areas.owner(c.path);
        // A null owner becomes an empty name, so one comparison serves both outcomes.
        EXPECT_EQ(owner ? owner->name : std::string(), c.owner) << c.path;
    }
}

}  // namespace
