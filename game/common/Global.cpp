// Global's helpers: random source, date texts from the engine clock, captions and strings, DES
// and the encrypted account file, node trees, picture fitting, toasts.

#include "game/common/Global.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <unordered_map>

#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/tiled/TiledMap.h"
#include "game/common/GameSettings.h"
#include "game/common/SceneTags.h"
#include "wire/Des.h"

namespace {

constexpr long long kSeedModulus = 1000000000LL;
constexpr float kTwoPow31 = 2147483648.0f;
constexpr const char* kCaptionFile = "desc.xml";

// The toast: above the tip dialogs (1000).
constexpr float kToastSeconds = 2.5f;
constexpr const char* kToastFont = "fonts/SIMHEI.TTF";
constexpr float kToastFontSize = 60.0f;
constexpr float kToastMaxLineWidth = 900.0f;  // points; longer texts wrap
constexpr float kToastLineHeight = 80.0f;
constexpr float kToastPadWidth = 60.0f;
constexpr float kToastPadHeight = 35.0f;
constexpr const char* kToastFrame = "point01.png";
const eng::Color3B kToastColour(255, 222, 84);

std::mt19937& generator() {
    // Until setSrand runs, the engine works from its fixed default seed and gives the same
    // sequence in each run.
    static std::mt19937 engine;
    return engine;
}

// A fresh non-negative 31-bit random number.
unsigned int next31() {
    // The engine yields 32 bits; dropping the lowest leaves 0 to 2^31 - 1, which also fits a
    // signed int.
    return static_cast<unsigned int>(generator()() >> 1);
}

std::tm localNow() {
    std::time_t seconds = static_cast<std::time_t>(std::floor(eng::Clock::now()));
    std::tm local{};
    // localtime_r fills the caller's own struct, so a result is not overwritten by a later call as
    // localtime's shared buffer would be.
    localtime_r(&seconds, &local);
    return local;
}

std::string desKey() {
    // Looked up at each use, so settings replaced through setJson apply to the next file at once.
    return GameSettings::getString("desKey");
}

}  // namespace

// ---- random source

void Global::setSrand() {
    long long milliseconds = static_cast<long long>(std::floor(eng::Clock::now() * 1000.0));
    // Keeps the last nine digits of the millisecond count, which fit an unsigned int; the seeds
    // come round again after 10^9 ms, about 11.6 days.
    generator().seed(static_cast<unsigned int>(milliseconds % kSeedModulus));
}

int Global::randInt(int a, int b) {
    // The upper bound is left out unless both are equal: randInt(0, 3) gives 0, 1 or 2, and
    // randInt(3, 3) gives 3. A reversed range draws nothing and gives -1.
    if (b < a) return -1;
    if (a == b) return b;
    // Widened first, because the distance between two far-apart ints can exceed int.
    long long span = static_cast<long long>(b) - a;
    return static_cast<int>(a + static_cast<long long>(next31()) % span);
}

float Global::randFloat(float a, float b) {
    // The largest draws round up to 2^31 when turned into float, so b itself can come out, unlike
    // in randInt.
    return a + (b - a) * static_cast<float>(next31()) / kTwoPow31;
}

// ---- dates and times

std::string Global::getTimeFormat(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, n < 10 ? "0%d" : "%d", n);
    return buffer;
}

std::string Global::getCurrentDate() {
    std::tm now = localNow();
    char buffer[32];
    // Month and day are padded to two digits, so texts with four-digit years sort in the order of
    // their dates.
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    return buffer;
}

std::string Global::getCurrentTimeHorizontal() {
    std::tm now = localNow();
    return std::to_string(now.tm_year + 1900) + "-" + getTimeFormat(now.tm_mon + 1) + "-" +
           getTimeFormat(now.tm_mday);
}

std::string Global::getCompleteCurrentTime() {
    // One reading of the clock serves all six fields, so the text cannot mix the moments before
    // and after a minute or midnight passes.
    std::tm now = localNow();
    return std::to_string(now.tm_year + 1900) + "-" + getTimeFormat(now.tm_mon + 1) + "-" +
           getTimeFormat(now.tm_mday) + " " + getTimeFormat(now.tm_hour) + ":" + getTimeFormat(now.tm_min) +
           ":" + getTimeFormat(now.tm_sec);
}

bool Global::isDateToday(const std::string& date) {
    // A plain text comparison: the date needs the dashes and two-digit month and day of
    // getCurrentTimeHorizontal, and a time of day after it makes the answer false.
    return date == getCurrentTimeHorizontal();
}

unsigned int Global::getCurrentSec() {
    return static_cast<unsigned int>(std::floor(eng::Clock::now()));
}

int Global::convertTimeToInt(const std::string& field) {
    // Reads two digits at most and checks the length first: "07" gives 7, "12" gives 12, "7" gives
    // 7 and "123" gives 12. An empty field or one that starts with another character gives 0.
    auto digit = [&](size_t i) { return i < field.size() && field[i] >= '0' && field[i] <= '9'; };
    if (!digit(0)) return 0;
    if (field[0] == '0') return digit(1) ? field[1] - '0' : 0;
    return digit(1) ? (field[0] - '0') * 10 + (field[1] - '0') : field[0] - '0';
}

int Global::compareDate(const std::string& first, const std::string& second) {
    auto toSeconds = [](const std::string& text) {
        int year = 1970;
        char fields[5][16] = {};
        // Each width of 15 leaves room for the closing zero in a field of 16. sscanf stops at the
        // first mismatch and the fields after it stay empty, so a date without a time counts as
        // midnight.
        std::sscanf(text.c_str(), "%d-%15[0-9]-%15[0-9] %15[0-9]:%15[0-9]:%15[0-9]", &year, fields[0],
                    fields[1], fields[2], fields[3], fields[4]);
        std::tm when{};
        when.tm_year = year - 1900;
        // tm counts months from 0. An unreadable text ends up as year 1970, month -1 and day 0,
        // which mktime normalises to a day late in 1969, so it compares as earlier than dates from
        // 1970 on.
        when.tm_mon = convertTimeToInt(fields[0]) - 1;
        when.tm_mday = convertTimeToInt(fields[1]);
        when.tm_hour = convertTimeToInt(fields[2]);
        when.tm_min = convertTimeToInt(fields[3]);
        when.tm_sec = convertTimeToInt(fields[4]);
        // Both texts are read as standard time, so a change to or from summer time neither skips
        // nor repeats an hour between them.
        when.tm_isdst = 0;
        return static_cast<long long>(std::mktime(&when));
    };
    long long a = toSeconds(first);
    long long b = toSeconds(second);
    return a > b ? 1 : (a < b ? -1 : 0);
}

// ---- strings and captions

bool Global::isSafeFileName(const std::string& name) {
    // The loop below accepts dots, so the folder names "." and ".." must be refused here. A slash
    // is not accepted there, which keeps a passed name to a single path component.
    if (name.empty() || name.size() > kMaxFileNameLength || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string Global::shortName(const std::string& name) {
    return eng::TextLayout::cutToCharacters(name, kMaxShownNameCharacters);
}

std::string Global::getCutStr(const std::string& text, const std::string& begin, const std::string& end) {
    size_t start = text.find(begin);
    if (start != std::string::npos) {
        // Moves past the opening marker: for "uid=42&x" with "uid=" and "&", start is 4 and stop
        // is 6, giving "42". Both markers are required, so a value that runs to the end of the
        // text gives "".
        start += begin.size();
        size_t stop = text.find(end, start);
        if (stop != std::string::npos) return text.substr(start, stop - start);
    }
    eng::log("uid not exist");
    return "";
}

std::string Global::readXml(int id) {
    // The caption table is a read-only asset: parsed once per file found (a changed search
    // path finds another file and reads that one); a missing file reads as an empty table.
    static std::string loadedPath;
    static std::unordered_map<int, std::string> captions;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(kCaptionFile);
    if (path != loadedPath) {
        loadedPath = path;
        // Cleared before the test for an empty path, so the former file's captions do not linger
        // once the file is no longer found.
        captions.clear();
        if (!path.empty()) {
            for (const eng::Value& entry : files.getValueVectorFromFile(path)) {
                if (entry.getType() != eng::Value::Type::MAP) continue;
                const eng::ValueMap& fields = entry.asValueMap();
                auto idField = fields.find("id");
                if (idField == fields.end()) continue;
                // An entry without content is stored as an empty caption, and a later entry with
                // the same id does not fill it in.
                auto content = fields.find("content");
                // The first entry of an id wins, as a search from the top finds it.
                captions.emplace(idField->second.asInt(),
                                 content == fields.end() ? "" : content->second.asString());
            }
        }
    }
    auto found = captions.find(id);
    return found == captions.end() ? "" : found->second;
}

std::string Global::readXmlWith(int id, const std::string& value) {
    std::string text = readXml(id);
    size_t s = text.find("%s"), d = text.find("%d");
    // npos is the largest size_t, so min picks the placeholder that exists, or the earlier of two.
    // Only that one is replaced: "%d of %s" with "5" becomes "5 of %s".
    size_t at = std::min(s, d);
    if (at == std::string::npos) return text;
    return text.replace(at, 2, value);
}

// ---- DES and encrypted files

std::string Global::desEncrypt(const std::string& text, const std::string& key) {
    return wire::desEncrypt(text, key);
}

std::string Global::desDecrypt(const std::string& data, const std::string& key) {
    return wire::desDecrypt(data, key);
}

namespace {
// Both constant-initialised, so an offer made while other files are being initialised stays.
Global::UidSource encryptFileOwner = nullptr;
Global::TipShower tipShower = nullptr;

const std::string& ownerUid() {
    // Gives the returned reference something lasting to refer to while no owner is set.
    static const std::string none;
    return encryptFileOwner ? encryptFileOwner() : none;
}
}  // namespace

void Global::setEncryptFileOwner(UidSource owner) {
    encryptFileOwner = owner;
}

std::string Global::getEncryptFilePath() {
    const std::string& uid = ownerUid();
    // The uid becomes part of a path. With no owner set it is empty and refused as well, so ""
    // tells genEncryptFile that there is nowhere to write.
    if (!isSafeFileName(uid)) return "";
    return eng::FileUtils::getInstance().getWritablePath() + uid + "_enc";
}

void Global::genEncryptFile(const std::string& text) {
    std::string path = getEncryptFilePath();
    if (path.empty()) {
        eng::log("open encfile error %s", (ownerUid() + "_enc (not a safe file name)").c_str());
        return;
    }
    if (!eng::FileUtils::getInstance().writeStringToFile(desEncrypt(text, desKey()), path)) {
        eng::log("open encfile error %s", path.c_str());
    }
}

std::string Global::decryptFile(const char* data, size_t length) {
    if (data == nullptr) return "";
    // Built with its length because encrypted bytes may include zeros, at which a plain C string
    // would end.
    return desDecrypt(std::string(data, length), desKey());
}

// ---- node trees, pictures, messages

void Global::pause(eng::Node* node) {
    if (node == nullptr) return;
    node->pause();
    // Walks the whole tree, parent before children. The child list must not change during the
    // walk.
    for (const auto& child : node->getChildren()) pause(child.get());
}

void Global::resume(eng::Node* node) {
    if (node == nullptr) return;
    node->resume();
    // Reaches each node below, including one that had been paused by itself before the tree was.
    for (const auto& child : node->getChildren()) resume(child.get());
}

void Global::setScale(eng::Node* node, const eng::Size& box) {
    const eng::Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;  // an empty picture has nothing to fit
    // The smaller ratio keeps the proportions and fits the picture inside the box: 200 x 100 in a
    // box of 100 x 100 gets 0.5 and shows as 100 x 50.
    node->setScale(std::min(box.width / size.width, box.height / size.height));
}

void Global::setHeadScale(eng::Node* node, const eng::Size& box) {
    const eng::Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // Each side gets its own ratio, so the picture fills the box exactly and may be stretched: 200
    // x 100 in 100 x 100 gets 0.5 and 1.
    node->setScale(box.width / size.width, box.height / size.height);
}

void Global::showInfo(const std::string& message) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (scene == nullptr) return;
    auto label = eng::Label::createWithTTF(message, kToastFont, kToastFontSize);
    label->setColor(kToastColour);
    // Lets a text written without spaces, such as Chinese, wrap at the line width too.
    label->setLineBreakWithoutSpace(true);
    label->setMaxLineWidth(kToastMaxLineWidth);
    label->setLineHeight(kToastLineHeight);
    // Measured only after wrap width and line height are set, since both decide the size. A text
    // of 300 x 80 gets a background of 360 x 115.
    const eng::Size& text = label->getContentSize();
    eng::Size size(text.width + kToastPadWidth, text.height + kToastPadHeight);
    // Without its frame the message still shows, on no background.
    eng::RefPtr<eng::Node> background = eng::NineSliceSprite::createWithSpriteFrameName(kToastFrame);
    if (!background) {
        background = eng::Node::create();
        // With the anchor in its middle, the plain node is centred on the window by the position
        // set below.
        background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    background->setContentSize(size);
    // The fade runs on the background alone; cascading makes the label fade with it.
    background->setCascadeOpacityEnabled(true);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    background->addChild(label);
    eng::Size win = director->getWinSize();
    background->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    // Nothing here takes an earlier toast away, so a second message within 2.5 seconds is added
    // over the first, each with its own fade and removal.
    scene->addChild(background, SceneTags::kToast, SceneTags::kToast);
    background->runAction(
        eng::Sequence::create(eng::FadeOut::create(kToastSeconds), eng::RemoveSelf::create()));
}

void Global::commentApp() {
    eng::Application* app = eng::Application::getInstance();
    if (app != nullptr) app->openURL(GameSettings::getString("webPage"));
}

void Global::getTip(TipKind type) {
    // The dialogs are reached only through this pointer, so a tip asked for before setTipShower
    // has run is dropped.
    if (tipShower) tipShower(type);
}

void Global::setTipShower(TipShower shower) {
    tipShower = shower;
}

void Global::addMapBg(eng::Node* parent) {
    // Tested before the map is created, so no map is read when there is nothing to hold it.
    if (parent == nullptr) return;
    eng::RefPtr<eng::TiledMap> map = eng::TiledMap::create("map/mapbg.tmx");
    if (!map) return;  // the map reader logged why
    map->setPosition(0.0f, 0.0f);
    parent->addChild(map);
}
