#include "service/store/StoreCopy.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace svc {
namespace {

bool sameActivity(const Activity& a, const Activity& b) {
    return std::tie(a.id, a.type, a.prizeDesc, a.startTime, a.endTime, a.rate, a.promptly, a.propType) ==
           std::tie(b.id, b.type, b.prizeDesc, b.startTime, b.endTime, b.rate, b.promptly, b.propType);
}

// One account of the source, whole, and what the target holds of it already.
struct AccountCopy {
    wire::AccountRecord whole;
    std::vector<int> prizes;
    const std::string* head = nullptr;  // its picture in the source, if any
    bool inTarget = false;
    bool checkInTarget = false;  // the target's verdict matches
    size_t prizesInTarget = 0;   // the first ones, in order
    bool headInTarget = false;
};

// Reads what the target holds of account `copy` and says whether it is what a copy of the source
// that stopped partway leaves: the account unchanged (its verdict aside, written after it), the
// first of its prizes in order, its head picture or none. False with the reason otherwise.
bool readTargetPart(Store& to, AccountCopy& copy, std::string& why) {
    const std::string& uid = copy.whole.uid;
    auto held = to.account(uid);
    auto prizes = to.prizes(uid);
    auto head = to.head(uid);
    if (!held.isFound() || prizes.failed() || head.failed()) {
        why = "the target store cannot be read";
        return false;
    }
    copy.inTarget = true;
    copy.checkInTarget = held->isCheck == copy.whole.isCheck;
    wire::AccountRecord compared = *held;
    compared.isCheck = copy.whole.isCheck;
    const bool samePrizes = prizes->size() <= copy.prizes.size() &&
                            std::equal(prizes->begin(), prizes->end(), copy.prizes.begin());
    const bool sameHead = !head.isFound() || (copy.head && *head == *copy.head);
    if (compared.toJson(wire::AccountRecord::Form::UPLOAD) !=
            copy.whole.toJson(wire::AccountRecord::Form::UPLOAD) ||
        !samePrizes || !sameHead) {
        why = "account " + uid + " differs in the target store";
        return false;
    }
    copy.prizesInTarget = prizes->size();
    copy.headInTarget = head.isFound();
    return true;
}

}  // namespace

bool copyStore(Store& from, Store& to, std::string& summary) {
    auto activities = from.activities();
    auto accounts = from.accounts();
    auto heads = from.heads();
    auto version = from.version();
    if (activities.failed() || accounts.failed() || heads.failed() || version.failed()) {
        summary = "the source store cannot be read";
        return false;
    }
    auto present = to.accounts();
    auto presentActivities = to.activities();
    auto presentVersion = to.version();
    if (present.failed() || presentActivities.failed() || presentVersion.failed()) {
        summary = "the target store cannot be read";
        return false;
    }
    // Everything is read and checked before anything is written. A target with accounts is taken
    // only as a copy of this source that stopped partway (the source's first accounts, in order,
    // unchanged): the copy then goes on with what is missing, so a run that failed can be run
    // again without duplicating or losing anything.
    bool mismatch = present->size() > accounts->size();
    for (size_t i = 0; !mismatch && i < present->size(); ++i)
        mismatch = (*present)[i].uid != (*accounts)[i].uid;
    if (mismatch) {
        summary = "the target store has accounts already";
        return false;
    }
    std::vector<const Activity*> missingActivities;
    for (const auto& a : *activities) {
        auto held = std::find_if(presentActivities->begin(), presentActivities->end(),
                                 [&](const Activity& b) { return b.id == a.id; });
        if (held == presentActivities->end()) {
            missingActivities.push_back(&a);
        } else if (!sameActivity(*held, a)) {
            summary = "activity " + std::to_string(a.id) + " differs in the target store";
            return false;
        }
    }
    std::map<std::string, const std::string*> headOf;
    for (const auto& [uid, bytes] : *heads) headOf[uid] = &bytes;
    std::vector<AccountCopy> copies(accounts->size());
    size_t prizeCount = 0;
    for (size_t i = 0; i < accounts->size(); ++i) {
        // The listing leaves out the props: the whole account is read one by one.
        const std::string& uid = (*accounts)[i].uid;
        auto whole = from.account(uid);
        auto prizes = from.prizes(uid);
        if (!whole.isFound() || prizes.failed()) {
            summary = "account " + uid + " cannot be read";
            return false;
        }
        copies[i].whole = *whole;
        copies[i].prizes = *prizes;
        prizeCount += prizes->size();
        auto head = headOf.find(uid);
        if (head != headOf.end()) copies[i].head = head->second;
        if (i < present->size() && !readTargetPart(to, copies[i], summary)) return false;
    }
    const bool versionMissing =
        version.isFound() && (!presentVersion.isFound() || *presentVersion != *version);
    size_t writes = missingActivities.size() + (versionMissing ? 1 : 0);
    for (const auto& c : copies)
        writes += !c.inTarget + !c.checkInTarget + (c.prizes.size() - c.prizesInTarget) +
                  (c.head && !c.headInTarget);
    if (writes == 0 && !present->empty()) {
        summary = "the target store has everything of the source already";
        return false;
    }

    for (const Activity* a : missingActivities)
        if (!to.addActivity(*a)) {
            summary = "activity " + std::to_string(a->id) + " not stored";
            return false;
        }
    for (const auto& c : copies) {
        const std::string& uid = c.whole.uid;
        bool ok = (c.inTarget || to.saveAccount(c.whole)) &&
                  (c.checkInTarget || !to.setCheck(uid, c.whole.isCheck == 1).failed());
        for (size_t i = c.prizesInTarget; ok && i < c.prizes.size(); ++i)
            ok = to.addPrize(uid, c.prizes[i]) != Store::Take::FAILED;
        if (!ok) {
            summary = "account " + uid + " not stored";
            return false;
        }
    }
    for (const auto& c : copies)
        if (c.head && !c.headInTarget && !to.saveHead(c.whole.uid, *c.head)) {
            summary = "head of " + c.whole.uid + " not stored";
            return false;
        }
    if (versionMissing && !to.setVersion(*version)) {
        summary = "version not stored";
        return false;
    }
    summary = std::to_string(accounts->size()) + " accounts, " + std::to_string(heads->size()) + " heads, " +
              std::to_string(prizeCount) + " prizes, " + std::to_string(activities->size()) +
              " activities copied";
    return true;
}

}  // namespace svc
