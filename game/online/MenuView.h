#pragma once
// What the service client needs of the main menu (the running scene): which activities the
// player has read, and the marker that blinks while one waits.

class MenuView {
public:
    virtual ~MenuView() = default;

    virtual bool isReadReward(int id) const = 0;
    virtual void setNoticeBlink(bool on) = 0;
};
