#pragma once
// A screen's own sprite sheet, held for the screen's life: "<name>.plist" joins the frame cache
// when the holder is made; its frames and the texture "<name>.png" leave the caches with the last
// live holder, unless the caches had the sheet before the first holder came (someone else keeps it).

#include <string>

class ScreenSheet {
public:
    explicit ScreenSheet(std::string name);
    ~ScreenSheet();
    ScreenSheet(const ScreenSheet&) = delete;
    ScreenSheet& operator=(const ScreenSheet&) = delete;

private:
    std::string name;
};
