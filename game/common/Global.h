#pragma once
// Static helpers shared by every screen and the battle: the random source, date and time texts,
// the caption table, strings, DES and encrypted files, node trees, picture fitting and toasts.

#include <string>

#include "game/common/TipKind.h"

namespace eng {
class Node;
struct Size;
}  // namespace eng

class Global {
public:
    // ---- random source (one per process)
    // Seeds from the clock: (seconds * 1000 + microseconds / 1000) mod 1 000 000 000.
    static void setSrand();
    // a to b - 1 (upper bound exclusive); b when a == b; -1 when b < a.
    static int randInt(int a, int b);
    // a + (b - a) * r / 2^31 in single precision: from a up to b.
    static float randFloat(float a, float b);

    // ---- dates and times, local time of the engine clock
    static std::string getCurrentDate();            // "20260105"
    static std::string getCurrentTimeHorizontal();  // "2026-01-05"
    static std::string getCompleteCurrentTime();    // "2026-01-05 09:03:07"
    static std::string getTimeFormat(int n);        // "07" for 7, "12" for 12
    static bool isDateToday(const std::string& date);
    static unsigned int getCurrentSec();
    // A two-character field: "07" reads 7, "12" reads 12; anything but digits reads 0.
    static int convertTimeToInt(const std::string& field);
    // "%d-%[0-9]-%[0-9] %[0-9]:%[0-9]:%[0-9]" texts: 1 when first is later, -1 earlier, 0 equal.
    static int compareDate(const std::string& first, const std::string& second);

    // ---- strings and captions
    // The text between the first begin and the first end after it; "" when either is missing.
    static std::string getCutStr(const std::string& text, const std::string& begin, const std::string& end);
    // A player's name as one line shows it: at most kMaxShownNameCharacters characters, a longer
    // name cut to its start and "…" (names come from the service and the sign-in, of any length).
    static std::string shortName(const std::string& name);
    static constexpr size_t kMaxShownNameCharacters = 16;  // the longest built-in AI name has 12
    // The content of caption id in "desc.xml"; "" when the file or the id is missing.
    static std::string readXml(int id);
    // Caption id with its first "%s" or "%d" replaced by value (a plain replacement: the caption
    // table is data, never a format).
    static std::string readXmlWith(int id, const std::string& value);
    // True when name can only ever be one file inside a folder: letters, digits, '_', '-', '.',
    // not "." or "..", at most kMaxFileNameLength characters. Uids and archive entries that
    // become file names must pass it.
    static bool isSafeFileName(const std::string& name);
    static constexpr size_t kMaxFileNameLength = 200;  // leaves room for a suffix below 255 bytes

    // ---- DES and encrypted files
    static std::string desEncrypt(const std::string& text, const std::string& key);
    static std::string desDecrypt(const std::string& data, const std::string& key);
    // Encrypts text with the build's DES key into <writable>/<uid>_enc, replacing an older file.
    static void genEncryptFile(const std::string& text);
    // Whose account the encrypted file holds: the profile offers its uid when it is made (the
    // profile sits above these helpers). Without it the file has no safe name and is not written.
    using UidSource = const std::string& (*)();
    static void setEncryptFileOwner(UidSource owner);
    // The path genEncryptFile writes for the profile's uid; "" when the uid is not a safe name.
    static std::string getEncryptFilePath();
    static std::string decryptFile(const char* data, size_t length);

    // ---- node trees, pictures, messages
    // Pauses (resumes) the node's actions and timers, then its children's, depth first.
    static void pause(eng::Node* node);
    static void resume(eng::Node* node);
    // Uniform scale that fits the node's content inside box.
    static void setScale(eng::Node* node, const eng::Size& box);
    // Separate x and y scales that make the content fill box exactly (head pictures).
    static void setHeadScale(eng::Node* node, const eng::Size& box);
    // A toast in the middle of the screen for 2.5 s; several may overlap, each removes itself.
    static void showInfo(const std::string& message);
    // The modal tip dialog of that kind over the running scene.
    static void getTip(TipKind type);
    // The tip dialogs live with the screens, above these helpers: they offer how to put one up.
    using TipShower = void (*)(TipKind type);
    static void setTipShower(TipShower shower);
    // The menu backdrop map "map/mapbg.tmx", added to parent at (0, 0).
    static void addMapBg(eng::Node* parent);
    // Opens the maker's web page (a build setting) in the browser.
    static void commentApp();
};
