#pragma once
// Text drawn from a character-map picture: glyphs of one fixed size in rows, in character
// order from a first character (digit strips such as "number/57.png" starting at '0').

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class AtlasLabel : public Node {
public:
    // Null when the picture cannot be loaded (logged once by the texture cache) or the glyph
    // size is not positive.
    static RefPtr<AtlasLabel> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startChar);

    // Characters outside the map are skipped but keep their place.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer& renderer, const Transform& world) override;
    std::string getDumpText() const override { return text_; }

protected:
    AtlasLabel() = default;

private:
    RefPtr<Texture2D> texture_;
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

}  // namespace eng
