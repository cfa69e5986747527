#pragma once
// What the service client needs of the battle's HUD (the battle scene's child tagged
// SceneTags::kHud): the best record line, from the service's reply or invented when there is none.

#include <string>

class BestRecordView {
public:
    virtual ~BestRecordView() = default;

    virtual void setBestRecord(const std::string& name, int value) = 0;
    // A random name and length, for a battle without the service's record.
    virtual void showInventedBest() = 0;
};
