#pragma once
// One time-limited activity or notice, as the operator enters it and "activityInfo" lists it.

#include <string>

namespace svc {

struct Activity {
    int id = 0;
    int type = 0;  // 3 gold, 4 score, 5 notice, 7 login gift, 8 new version
    std::string prizeDesc;
    std::string startTime;  // "YYYY-MM-DD HH:MM:SS"
    std::string endTime;
    int rate = 0;
    int promptly = 0;
    int propType = 0;
};

}  // namespace svc
