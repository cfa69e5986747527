#include "service/store/StoreCopy.h"

namespace svc {

bool copyStore(Store& from, Store& to, std::string& summary) {
    auto present = to.accounts();
    if (present.failed() || !present->empty()) {
        summary = present.failed() ? "the target store cannot be read" : "the target store has accounts already";
        return false;
    }
    auto activities = from.activities();
    auto accounts = from.accounts();
    auto heads = from.heads();
    auto version = from.version();
    if (activities.failed() || accounts.failed() || heads.failed() || version.failed()) {
        summary = "the source store cannot be read";
        return false;
    }
    for (const auto& a : *activities)
        if (!to.addActivity(a)) {
            summary = "activity " + std::to_string(a.id) + " not stored";
            return false;
        }
    size_t prizeCount = 0;
    for (const auto& listed : *accounts) {
        // The listing leaves out the props: the whole account is read one by one.
        auto whole = from.account(listed.uid);
        auto prizes = from.prizes(listed.uid);
        if (!whole.isFound() || prizes.failed()) {
            summary = "account " + listed.uid + " cannot be read";
            return false;
        }
        bool ok = to.saveAccount(*whole) && !to.setCheck(whole->uid, whole->isCheck == 1).failed();
        for (size_t i = 0; ok && i < prizes->size(); ++i) ok = to.addPrize(whole->uid, (*prizes)[i]) != Store::Take::FAILED;
        if (!ok) {
            summary = "account " + listed.uid + " not stored";
            return false;
        }
        prizeCount += prizes->size();
    }
    for (const auto& [uid, bytes] : *heads)
        if (!to.saveHead(uid, bytes)) {
            summary = "head of " + uid + " not stored";
            return false;
        }
    if (version.isFound() && !to.setVersion(*version)) {
        summary = "version not stored";
        return false;
    }
    summary = std::to_string(accounts->size()) + " accounts, " + std::to_string(heads->size()) + " heads, " +
              std::to_string(prizeCount) + " prizes, " + std::to_string(activities->size()) + " activities copied";
    return true;
}

}  // namespace svc
