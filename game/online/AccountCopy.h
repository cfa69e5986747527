#pragma once
// The profile's account record (UserInfo::UserData) and the wire's (wire::AccountRecord) carry
// the same members under the same names; one copy serves both directions.

template <class To, class From>
To copyAccount(const From& from) {
    To to;
    to.id = from.id;
    to.uid = from.uid;
    to.name = from.name;
    to.cardId = from.cardId;
    to.cardName = from.cardName;
    to.isCheck = from.isCheck;
    to.goldNum = from.goldNum;
    to.len = from.len;
    to.breakNum = from.breakNum;
    to.bestBreakNum = from.bestBreakNum;
    to.bestBreakTime = from.bestBreakTime;
    to.onLine = from.onLine;
    to.haveAd = from.haveAd;
    to.propList = from.propList;
    return to;
}
