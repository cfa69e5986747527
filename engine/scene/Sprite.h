#pragma once
// A picture on screen: one sprite frame (a rectangle of a texture), tinted by the node's
// colour and opacity, optionally flipped, blended normally or additively.

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a frame).
    static RefPtr<Sprite> create();
    // A whole picture file; null when it cannot be loaded (logged once by the texture cache).
    static RefPtr<Sprite> create(const std::string& file);
    // A frame of a loaded sheet; null when no sheet has it (logged once by the frame cache).
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    // `rect` in texture pixels, origin top left.
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Takes the frame's size as the content size. A missing name keeps the current frame.
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The frame's name in its sheet ("" for pictures loaded from their own file).
    std::string getSpriteFrameName() const { return frame_ ? frame_->getName() : ""; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Transform& world) override;
    std::string getDumpFrameName() const override { return getSpriteFrameName(); }

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace eng
