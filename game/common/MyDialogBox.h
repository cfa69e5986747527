#pragma once
// A panel of a title bar over a body, with a white caption; its origin is the panel's centre.
// Screens add their own content as further children and may shrink it with setDialogBoxScale.

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class MyDialogBox : public eng::Node {
public:
    static constexpr int kBodyTag = -20;
    static constexpr int kTitleTag = -21;
    static constexpr int kCaptionTag = -22;
    // titleAlign: the caption in the title bar's middle, or 50 points in from the left edge.
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignLeft = 2;

    static eng::RefPtr<MyDialogBox> create(int titleAlign, const std::string& titleFrame,
                                           const eng::Size& titleSize, const std::string& bodyFrame,
                                           const eng::Size& bodySize, const std::string& titleText,
                                           int fontSize);

    // Scales every child but the title bar, body and caption.
    void setDialogBoxScale(float scale);

protected:
    MyDialogBox() = default;

private:
    bool initWithBox(int titleAlign, const std::string& titleFrame, const eng::Size& titleSize,
                     const std::string& bodyFrame, const eng::Size& bodySize, const std::string& titleText,
                     int fontSize);
};
