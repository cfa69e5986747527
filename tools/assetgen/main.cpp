// assetgen: draws and writes every data file the game loads (sheets, pictures, maps, captions,
// sounds, fonts, the shipped database, settings) from the text recipes in assets/.
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tools/assetgen/CaptionTable.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/DatabaseMaker.h"
#include "tools/assetgen/FileUtil.h"
#include "tools/assetgen/GameSheet.h"
#include "tools/assetgen/LoosePictures.h"
#include "tools/assetgen/MapMaker.h"
#include "tools/assetgen/MockScene.h"
#include "tools/assetgen/Options.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/ScreenSheets.h"
#include "tools/assetgen/SettingsFile.h"
#include "tools/assetgen/SoundMaker.h"
#include "tools/assetgen/UiSheet.h"

using namespace assetgen;

namespace {

using Task = std::function<std::string()>;  // answers an error text, empty on success

// Runs the tasks on their own threads; answers the first error.
std::string runAll(const std::vector<Task>& tasks) {
    // Each task gets its own thread at once, with no limit on how many run together. get() is
    // called on every future, even after an error, so no task is still running when this returns;
    // the tasks hold references to main's locals and rely on that. "First" means first in the
    // list, not in time: if tasks 3 and 7 both fail, the text of task 3 is answered even when 7
    // failed earlier.
    std::vector<std::future<std::string>> running;
    for (const Task& t : tasks) running.push_back(std::async(std::launch::async, t));
    std::string first;
    for (auto& r : running) {
        std::string err = r.get();
        if (first.empty()) first = err;
    }
    return first;
}

// Exit code 1 stands for a failure after the command line was understood; a command line that
// parse() refuses ends with 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options opt;
#ifdef ASSETGEN_SOURCE_DIR
    // Set before parse() runs, so the built-in folder stands unless parse() changes it.
    opt.source = ASSETGEN_SOURCE_DIR;
#endif
    std::string error;
    if (!opt.parse(argc, argv, &error)) {
        std::fprintf(stderr, "assetgen: %s\n%s", error.c_str(), Options::usage());
        return 2;
    }
    SkinBook skins;
    CaptionTable captions;
    MapMaker map;
    // The || chain stops at the first load that fails, so error holds that load's message and no
    // later one can overwrite it.
    if (!skins.load(opt.source + "/skins.txt", &error) || !captions.load(opt.source + "/desc.txt", &error) ||
        !map.load(opt.source + "/map.txt", &error))
        return fail(error);
    // Checked before the drawing starts, so bad settings end the run early. Without an output
    // folder no settings.json is written, and the check is skipped.
    if (!opt.out.empty() && !SettingsFile::validate(opt.settings, &error)) return fail(error);

    // Font lookup is set up once here; the drawing threads then only read its caches.
    Canvas warm(8, 8);
    // Has to stay ahead of the first std::async below; further down, several threads could meet
    // the font setup at the same time.
    paint::textWidth(warm.cr(), "字0", 10, true);

    std::vector<SpriteSheet> sheets;
    {
        // One thread draws each sheet. The lambdas that need skins share the one object by
        // reference, so nothing may change it until every future has been collected.
        std::vector<std::future<SpriteSheet>> building;
        building.push_back(std::async(std::launch::async, [&] { return GameSheet::build(skins); }));
        building.push_back(std::async(std::launch::async, [&] { return UiSheet::build(skins); }));
        building.push_back(std::async(std::launch::async, [] { return ScreenSheets::start(); }));
        building.push_back(std::async(std::launch::async, [] { return ScreenSheets::login(); }));
        building.push_back(std::async(std::launch::async, [&] { return ScreenSheets::shop(skins); }));
        building.push_back(std::async(std::launch::async, [] { return ScreenSheets::settings(); }));
        building.push_back(std::async(std::launch::async, [&] { return ScreenSheets::help(skins); }));
        building.push_back(std::async(std::launch::async, [] { return ScreenSheets::share(); }));
        // Collected in the order they were started, so the order in sheets is the same on every
        // run, whichever thread ends first.
        for (auto& b : building) sheets.push_back(b.get());
    }
    const std::vector<Frame> loose = LoosePictures::build(skins);

    if (!opt.contactSheet.empty()) {
        std::vector<ContactSheet::Group> groups;
        // Commas on both ends make the search match whole names: "ui,shop" becomes ",ui,shop,",
        // where ",ui," is found but ",hop," is not. A space after a comma counts as part of the
        // name, so "ui, shop" does not select shop.
        const std::string only = "," + opt.contactOnly + ",";
        auto shown = [&](const std::string& name) {
            return opt.contactOnly.empty() || only.find("," + name + ",") != std::string::npos;
        };
        // A group holds only a pointer to its frames, so sheets, loose and mock must stay alive
        // and in place until ContactSheet::write has returned.
        for (const SpriteSheet& s : sheets)
            if (shown(s.name())) groups.push_back({s.name() + ".plist", &s.frames()});
        if (shown("loose")) groups.push_back({"loose pictures", &loose});
        std::vector<Frame> mock;
        if (shown("mock")) {
            // Filled from all sheets, not just the shown ones, so choosing "mock" alone still
            // finds its pictures. Names share one table: if two sheets hold a frame of the same
            // name, the later sheet's image is used. Loose pictures are not in it.
            MockScene::FrameLookup lookup;
            for (const SpriteSheet& s : sheets)
                for (const Frame& f : s.frames()) lookup[f.name] = &f.image;
            const Canvas tiles = map.tiles();
            const int tw = map.tileWidth(), th = map.tileHeight();
            mock.push_back({"battle (mock)", MockScene::battle(lookup, tiles, tw, th)});
            mock.push_back({"menu (mock)", MockScene::menu(lookup, tiles, tw, th)});
            mock.push_back({"shop (mock)", MockScene::shop(lookup, tiles, tw, th)});
            // Inserted at the front, so the mock screens come before the sheets on the contact
            // sheet.
            groups.insert(groups.begin(), {"mock screens", &mock});
        }
        if (!ContactSheet::write(groups, opt.contactSheet, &error)) return fail(error);
    }
    // Without an output folder the run ends here as a success, having written at most the contact
    // sheet.
    if (opt.out.empty()) return 0;

    const std::string out = opt.out;
    // The folders must exist before the tasks start, since the tasks write into them in parallel
    // and in no fixed order. The empty entry is the output folder itself.
    for (const char* sub : {"", "/map", "/music", "/fonts", "/number", "/ui", "/loading"})
        if (!makeDirs(out + sub, &error)) return fail(error);

    std::vector<Task> tasks;
    // s refers to the element inside sheets, so the captured reference outlives the loop; sheets
    // must not grow or shrink until runAll has returned. Each task keeps its own err, because
    // threads writing to main's error would race.
    for (const SpriteSheet& s : sheets)
        tasks.push_back([&s, out] {
            std::string err;
            return s.write(out, &err) ? std::string() : err;
        });
    // Every loose picture becomes a task, and so a thread, of its own.
    for (const Frame& f : loose)
        tasks.push_back(
            [&f, out] { return f.image.savePng(out + "/" + f.name) ? "" : "cannot write " + f.name; });
    tasks.push_back([&map, out] {
        std::string err;
        return map.write(out + "/map", &err) ? std::string() : err;
    });
    tasks.push_back([&captions, out] {
        std::string err;
        return captions.write(out + "/desc.xml", &err) ? std::string() : err;
    });
    tasks.push_back([out] {
        std::string err;
        return SoundMaker::writeAll(out + "/music", &err) ? std::string() : err;
    });
    tasks.push_back([&opt, out] {
        std::string err;
        return DatabaseMaker::build(opt.source + "/db", out + "/snake.sqlite", &err) ? std::string() : err;
    });
    tasks.push_back([&opt, out] {
        std::string err;
        return writeFile(out + "/settings.json", SettingsFile::json(opt.settings), &err) ? std::string()
                                                                                         : err;
    });
    tasks.push_back([&opt, out] {
        // Both game fonts come from the WenQuanYi packages; both carry the Chinese glyphs.
        std::string err;
        // The copies keep fixed names in the fonts folder, whatever the source files are called.
        // If the first copy fails, the second is not tried.
        if (!copyFile(opt.fonts + "/wqy-microhei.ttc", out + "/fonts/SIMHEI.TTF", &err)) return err;
        if (!copyFile(opt.fonts + "/wqy-zenhei.ttc", out + "/fonts/JDJYZHONG.TTF", &err)) return err;
        return std::string();
    });
    // One failed task does not stop the others, so a run that ends in an error can still leave new
    // files in the output folder.
    error = runAll(tasks);
    if (!error.empty()) return fail(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: wrote %s in %.1f s\n", out.c_str(), seconds);
    return 0;
}
