#pragma once
// One row of a leaderboard: the place (a medal for the first three), the head picture in its
// round frame, the name and the value (best length or most kills).

#include <string>

#include "engine/ui/TableViewCell.h"

namespace eng {
class Texture2D;
}

class RankingListCell : public eng::TableViewCell {
public:
    // Child tags, as other code finds them.
    static constexpr int kRankTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kLenValueTag = 3;
    static constexpr int kKillsValueTag = 4;
    static constexpr int kBackgroundTag = 5;
    static constexpr int kHeadBoxTag = 6;
    static constexpr float kHeadSize = 80;
    static constexpr float kNameWidth = 700;  // from the name's start to the value column

    static eng::RefPtr<RankingListCell> create(const eng::Size& size, int valueTag);
    bool init(const eng::Size& size, int valueTag);

    // Fills the cell for a row; head may be null (no picture known: the frame stays empty).
    void setRow(int place, const std::string& name, int value, eng::Texture2D* head);

private:
    void addRank(int place);
    void addHeadBox(eng::Texture2D* head);

    float middleY = 0;
};
