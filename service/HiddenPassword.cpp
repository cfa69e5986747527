#include "service/HiddenPassword.h"

#include <regex>

namespace svc {

std::string withPasswordHidden(const std::string& uri) {
    static const std::regex userPassword(R"(^([a-z]+://[^:/@?]*):[^@/?]*@)");
    static const std::regex passwordParameter(R"(([?&]password=)[^&]*)");
    std::string out = std::regex_replace(uri, userPassword, "$1:***@");
    return std::regex_replace(out, passwordParameter, "$1***");
}

}  // namespace svc
