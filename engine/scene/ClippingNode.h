#pragma once
// Shows its children only where the stencil node has alpha (a head picture in a round frame).
// SDL's software renderer has no stencil buffer or mask blend, so the stencil and the children
// are drawn offscreen on the CPU once, multiplied into one picture, and that picture is drawn.
// It is made again only when something in the stencil or the children changes.

#include <cstdint>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(const RefPtr<Node>& stencil);
    bool init() override;

    void setStencil(const RefPtr<Node>& stencil);
    Node* getStencil() const { return stencil_.get(); }
    // Below 1: a pixel shows where the stencil's alpha is above the threshold. 1 (the default):
    // the stencil's alpha scales the children's (soft edges).
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }
    // Shows the children outside the stencil instead.
    void setInverted(bool inverted);
    bool isInverted() const { return inverted_; }
    // Forces a new composite at the next draw.
    void invalidate() { dirty_ = true; }

    void visit(Renderer& renderer, const Transform& parentToWorld) override;

protected:
    ClippingNode() = default;

private:
    uint64_t contentSignature() const;
    void composite();

    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
    RefPtr<Texture2D> composite_;
    Rect compositeRect_;  // where the composite sits, in this node's space
    uint64_t signature_ = 0;
    bool dirty_ = true;
};

}  // namespace eng
