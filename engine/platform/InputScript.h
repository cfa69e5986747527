#pragma once
// Timed input for headless runs, one event a line:
//   FRAME down|move|up ID X Y     (design pixels, origin bottom left)
//   FRAME key NAME down|up
//   FRAME wheel DX DY [X Y]      (notches, +DY away from the player; at X Y, else at the pointer)
//   FRAME background | FRAME foreground
//   FRAME drop PATH               (a file dropped onto the window; the path is the rest of the line)
// Blank lines and lines starting with '#' are skipped.

#include <string>
#include <vector>

namespace eng {

class InputScript {
public:
    struct Event {
        enum class Kind { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, KEY_DOWN, KEY_UP, WHEEL, BACKGROUND, FOREGROUND, DROP };
        long frame = 0;
        Kind kind = Kind::TOUCH_DOWN;
        int touchId = 0;
        float x = 0.0f;
        float y = 0.0f;
        float dx = 0.0f, dy = 0.0f;  // wheel notches
        bool hasPoint = true;        // false: a wheel turn at the pointer
        std::string keyName;  // lower case, as written
        std::string path;     // of a dropped file, as written
    };

    // A malformed line logs one line naming its number and is skipped.
    static InputScript parse(const std::string& text, const std::string& source);
    static InputScript load(const std::string& path);

    // Events of one frame, in file order. Frames must be asked for in increasing order.
    std::vector<Event> takeEventsForFrame(long frame);

    const std::vector<Event>& getEvents() const { return events_; }

private:
    std::vector<Event> events_;  // sorted by frame, file order kept within a frame
    size_t next_ = 0;
};

}  // namespace eng
