#pragma once
// A picture that stretches to any content size by its middle: the four corners keep their
// size, the edges stretch along one axis, the centre along both.

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

class NineSliceSprite : public Node {
public:
    // Null when no loaded sheet has the frame (logged once by the frame cache).
    static RefPtr<NineSliceSprite> createWithSpriteFrameName(const std::string& frameName);
    // capInsets: the stretchable centre, in the frame's pixels from its top-left corner.
    static RefPtr<NineSliceSprite> createWithSpriteFrameName(const std::string& frameName,
                                                             const Rect& capInsets);
    static RefPtr<NineSliceSprite> create(const std::string& file);
    static RefPtr<NineSliceSprite> createWithSpriteFrame(SpriteFrame* frame);

    bool initWithSpriteFrame(SpriteFrame* frame);
    // The default is the middle third of each side.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size::ZERO; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    // An opaque node drawn over this one (unturned, painting every pixel of its content box):
    // pieces lying wholly under it are not drawn, as nothing of them would show.
    void setCoveredBy(Node* cover) { cover_ = cover; }

    void draw(Renderer& renderer, const Transform& world) override;
    std::string getDumpFrameName() const override { return frame_ ? frame_->getName() : ""; }

protected:
    NineSliceSprite() = default;

private:
    // The cover's box in design space; false when there is none to trust (absent, hidden, turned).
    bool coverBox(Rect& box) const;

    RefPtr<SpriteFrame> frame_;
    RefPtr<Node> cover_;
    Rect capInsets_;
    BlendFunc blend_;
};

}  // namespace eng
