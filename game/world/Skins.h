#pragma once
// The snake skins, numbered from 1 to kCount: the shop sells them, rival snakes wear them, and the
// asset generator draws the pictures of each.

struct Skins {
    static constexpr int kCount = 29;
};
