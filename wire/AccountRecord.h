#pragma once
// The account JSON of the service messages: the record the game uploads (encrypted), the
// service's account reply and each leaderboard row. One reader and one writer for both sides.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string>
#include <vector>

namespace wire {

struct AccountRecord {
    int id = 0;
    std::string uid;
    std::string name;
    std::string cardId;
    std::string cardName;
    int isCheck = 0;
    int goldNum = 0;
    int len = 0;
    int breakNum = 0;
    int bestBreakNum = 0;
    std::string bestBreakTime;
    int onLine = 0;
    int haveAd = 0;  // JSON key "haveAD"
    std::vector<int> propList;

    // Which members a writer emits. The upload leaves out "id" (the service numbers accounts);
    // replies carry it first; board rows may leave out the prop list, which the game ignores there.
    enum class Form { UPLOAD, REPLY, BOARD_ROW };

    // Compact JSON, members in the order the game writes them.
    std::string toJson(Form form) const;
    void write(rapidjson::Writer<rapidjson::StringBuffer>& writer, Form form) const;

    // Fills the members found with the expected JSON type; members missing or of another type keep
    // their defaults, so a hostile document never crashes a reader. False when value is no object.
    // readProps: the prop list is read element by element (integers only) when it is an array.
    static bool read(const rapidjson::Value& value, AccountRecord& out, bool readProps = true);

    // Parses text whole; none when it is not JSON or not an object.
    static std::optional<AccountRecord> parse(const std::string& text, bool readProps = true);

    // ---- the strict account check, for every record that is about to be stored (the game's
    // account download, the service's account upload): all or nothing.

    // Bounds of a stored account. Counters stay far enough below INT_MAX that the game can still
    // add a purchase or a prize to them.
    static constexpr int kMaxCounter = 1000000000;
    static constexpr int kMaxPropId = 200;  // skins 1-100, help items 101-200
    static constexpr size_t kMaxProps = 1000;
    static constexpr size_t kMaxTextBytes = 1024;

    // True when value is a complete, well-typed account of this form: every member the form
    // carries is there with its JSON type ("id" is neither needed nor read in an upload, the
    // prop list not in a board row), the uid is a safe file-name component (isSafeUid), texts are
    // at most kMaxTextBytes, counters in 0..kMaxCounter, the three flags 0 or 1, and the prop list
    // at most kMaxProps ids in 1..kMaxPropId. Only then is out filled; otherwise out is untouched
    // and why names the first fault.
    static bool readChecked(const rapidjson::Value& value, Form form, AccountRecord& out, std::string& why);

    // Parses text whole (parseJson: bounded depth, no recursion) and checks it as
    // readChecked does; none, with why set, when it is not such an account.
    static std::optional<AccountRecord> parseChecked(const std::string& text, Form form, std::string& why);
};

}  // namespace wire
