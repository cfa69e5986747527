/*
 * Masks a node's children by baking the stencil and the children into one straight-alpha picture,
 * then drawing that picture as a single quad. On each visit a hash over the stencil and child
 * trees is compared with the one stored at the last bake, and composite runs only when it differs
 * or dirty_ is set. The setters set dirty_ themselves, because the threshold and the inversion are
 * not in the hash. When no picture could be made, nothing is drawn.
 */
#include "engine/scene/ClippingNode.h"

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

constexpr int kMaxCompositeSide = 4096;  // pixels; larger stencils are refused

// FNV-1a over the bytes of anything that changes the picture.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
};

void hashTree(const Node* node, Hasher& h) {
    if (!node) return;
    const Node* self = node;
    // The node's address is hashed too, so swapping in another node with the same look still
    // counts as a change.
    h.add(self);
    h.add(node->getPosition());
    h.add(node->getScaleX());
    h.add(node->getScaleY());
    h.add(node->getRotation());
    h.add(node->getContentSize());
    h.add(node->getAnchorPoint());
    h.add(node->isVisible());
    h.add(node->getDisplayedColor());
    h.add(node->getDisplayedOpacity());
    // Picture and text names change the look without changing the geometry.
    const std::string frame = node->getDumpFrameName(), text = node->getDumpText();
    h.add(frame.data(), frame.size());
    // The length marks where the frame name stops; without it "ab" followed by "c" would hash like
    // "a" followed by "bc".
    h.add(frame.size());
    h.add(text.data(), text.size());
    for (const auto& child : node->getChildren()) hashTree(child.get(), h);
}

}  // namespace

RefPtr<ClippingNode> ClippingNode::create() {
    RefPtr<ClippingNode> node(new ClippingNode());
    if (!node->init()) return nullptr;
    return node;
}

RefPtr<ClippingNode> ClippingNode::create(const RefPtr<Node>& stencil) {
    RefPtr<ClippingNode> node = create();
    if (node) node->setStencil(stencil);
    return node;
}

bool ClippingNode::init() {
    return Node::init();
}

void ClippingNode::setStencil(const RefPtr<Node>& stencil) {
    stencil_ = stencil;
    invalidate();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold;
    // Without this the old picture would stay, as contentSignature() does not cover the threshold.
    invalidate();
}

void ClippingNode::setInverted(bool inverted) {
    inverted_ = inverted;
    invalidate();
}

// This node's own transform is left out: moving or turning the clipping node reuses the picture,
// and only changes below it cause a new one.
uint64_t ClippingNode::contentSignature() const {
    Hasher h;
    hashTree(stencil_.get(), h);
    for (const auto& child : getChildren()) hashTree(child.get(), h);
    return h.value;
}

void ClippingNode::composite() {
    // Dropped first, so that each early return below leaves no picture rather than a stale one.
    composite_.reset();
    if (!stencil_) return;
    // The composite covers the stencil's box; inverted, the children's boxes as well.
    Rect area = stencil_->getBoundingBox();
    if (inverted_) {
        for (const auto& child : getChildren()) area = area.unionWithRect(child->getBoundingBox());
    }
    // Rounding outwards keeps partly covered edge pixels: a box from 10.4 to 20.2 starts at 10 and
    // is 21 - 10 = 11 wide.
    float x0 = std::floor(area.getMinX()), y0 = std::floor(area.getMinY());
    int width = static_cast<int>(std::ceil(area.getMaxX()) - x0);
    int height = static_cast<int>(std::ceil(area.getMaxY()) - y0);
    if (width <= 0 || height <= 0) return;
    if (width > kMaxCompositeSide || height > kMaxCompositeSide) {
        log("ClippingNode: stencil of %dx%d pixels is too large to composite; nothing shown", width, height);
        return;
    }
    compositeRect_ = Rect(x0, y0, static_cast<float>(width), static_cast<float>(height));
    // Both pictures cover compositeRect_ of this node's space.
    const Transform toCanvas = Transform::translation(-compositeRect_.getMinX(), -compositeRect_.getMinY());
    Canvas mask(width, height);
    if (!mask.draw([&](Renderer& r) { stencil_->visit(r, toCanvas); })) return;
    Canvas content(width, height);
    const bool drawn = content.draw([&](Renderer& r) {
        sortAllChildren();
        for (const auto& child : getChildren()) child->visit(r, toCanvas);
    });
    if (!drawn) return;
    // A threshold of 0.5 becomes lround(127.5) = 128, so stencil alpha 129 shows and 128 does not.
    int threshold = static_cast<int>(std::lround(alphaThreshold_ * 255.0f));
    for (int y = 0; y < height; ++y) {
        const uint8_t* m = mask.getRow(y);
        uint8_t* c = content.getRow(y);
        for (int x = 0; x < width; ++x) {
            int stencilAlpha = m[x * 4 + 3];
            int keep = alphaThreshold_ >= 1.0f ? stencilAlpha : (stencilAlpha > threshold ? 255 : 0);
            if (inverted_) keep = 255 - keep;
            uint8_t* p = c + x * 4;
            int a = p[3];
            // Drawing on a transparent canvas left the colour multiplied by alpha; undo it so
            // the composite is straight alpha like every other picture.
            if (a > 0 && a < 255) {
                // For example a stored 64 at alpha 128 goes back to 64 * 255 / 128 = 127. The min
                // catches colours that rounding left slightly above their alpha, which would
                // overflow the byte.
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255, p[k] * 255 / a));
            }
            // Child alpha 200 under keep 128 gives 200 * 128 / 255 = 100; keep 255 leaves it as it
            // was.
            p[3] = static_cast<uint8_t>(a * keep / 255);
        }
    }
    composite_ = content.toTexture();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    uint64_t signature = contentSignature();
    if (dirty_ || signature != signature_) {
        // Cleared before composite(), so an invalidate() made while the tree is being drawn still
        // counts at the next visit. A bake that fails is not tried again until something changes.
        dirty_ = false;
        signature_ = signature;
        composite();
    }
    if (!composite_) return;
    Transform world = parentToWorld * getNodeToParentTransform();
    renderer.drawQuad(composite_.get(),
                      Rect(0, 0, static_cast<float>(composite_->getPixelsWide()),
                           static_cast<float>(composite_->getPixelsHigh())),
                      world, compositeRect_, Color4B(Color3B::WHITE, getDisplayedOpacity()),
                      BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace eng
