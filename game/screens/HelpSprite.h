#pragma once
// One page of the help screen: a node holding that page's picture.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class HelpSprite : public eng::Node {
public:
    // Pages 1 to 3 hold "page0N.png" at (860, 250); any other number gives an empty node.
    static eng::RefPtr<HelpSprite> create(int page);
    bool initWithPage(int page);
    int getPage() const { return page; }

protected:
    HelpSprite() = default;

private:
    int page = 0;
};
