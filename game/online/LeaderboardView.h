#pragma once
// What the service client needs of the leaderboard screen (the main menu's child with tag 11):
// the screen counts the replies that arrived and builds its lists once the first four are in.

class LeaderboardView {
public:
    virtual ~LeaderboardView() = default;

    // Counts one arrived reply (a page or a place) and returns the new count.
    virtual int countReply() = 0;
    // Builds both lists from what has arrived.
    virtual void initRanklist() = 0;
    // A further page arrived: show it.
    virtual void request() = 0;
    // An empty page ("-1"): no page request is outstanding any more.
    virtual void clearRequestPending() = 0;
    // Head pictures were stored (one, or the archive of all): rows showing the default head look again.
    virtual void headsArrived() = 0;
};
