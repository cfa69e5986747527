/*
 * Runs queued database writes on later turns of the main-thread queue. A posted step runs the
 * whole batch in one transaction, or, when no write waits, hands the account to the uploader; it
 * posts another step while the upload is still due. flush() does both at once, and a step left in
 * the queue then finds nothing to do.
 */
#include "game/profile/RecordSaver.h"

#include "engine/base/MainThreadQueue.h"
#include "game/profile/MySqlite.h"

RecordSaver& RecordSaver::getInstance() {
    static RecordSaver saver;
    return saver;
}

void RecordSaver::saveLater(std::function<void()> write) {
    writes_.push_back(std::move(write));
    mirrorPending_ = true;
    postStep();
}

// One stage a frame: the writes first, then the mirror.
void RecordSaver::postStep() {
    // Several saves before the step runs share one step, one transaction and one upload.
    if (stepPosted_) return;
    stepPosted_ = true;
    eng::MainThreadQueue::getInstance().post([this] {
        stepPosted_ = false;
        if (!writes_.empty()) {
            writeNow();
            if (mirrorPending_) postStep();
        } else if (mirrorPending_) {
            mirrorNow();
        }
    });
}

void RecordSaver::flush() {
    writeNow();
    mirrorNow();
}

void RecordSaver::writeNow() {
    if (writes_.empty()) return;
    std::vector<std::function<void()>> writes;
    // Swapped out first, so a write that calls saveLater() fills the emptied queue, not the vector
    // being iterated.
    writes.swap(writes_);
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->inOneTransaction([&writes] {
        for (auto& write : writes) write();
    });
    db->closeSqlite();
}

void RecordSaver::mirrorNow() {
    if (!mirrorPending_) return;
    writeNow();  // the request carries what the database holds: written first
    mirrorPending_ = false;
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->sendUserInfoToServer();
    db->closeSqlite();
}
