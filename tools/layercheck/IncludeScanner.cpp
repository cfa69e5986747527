/*
 * Finds the #include directives in a source text line by line, without running a preprocessor.
 * Comments are cut from each line first, with the open-comment state carried to the next, and what
 * remains is matched step by step. Directives in inactive #if branches are therefore listed too.
 */
#include "tools/layercheck/IncludeScanner.h"

#include <cctype>
#include <sstream>

namespace layercheck {

namespace {

// The line with block comments cut out; `inComment` carries an open /* into the next line.
std::string withoutComments(const std::string& line, bool& inComment) {
    std::string code;
    for (size_t i = 0; i < line.size(); ++i) {
        if (inComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inComment = false;
                ++i;
            }
        } else if (line.compare(i, 2, "/*") == 0) {
            inComment = true;
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else {
            code += line[i];
        }
    }
    return code;
}

size_t skipSpace(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

}  // namespace

std::vector<Include> scanIncludes(const std::string& text) {
    std::vector<Include> includes;
    std::istringstream lines(text);
    std::string line;
    bool inComment = false;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string code = withoutComments(line, inComment);
        size_t at = skipSpace(code, 0);
        if (at >= code.size() || code[at] != '#') continue;
        at = skipSpace(code, at + 1);
        // at may equal code.size() here, which compare() allows; a lone '#' then just fails to
        // match.
        if (code.compare(at, 7, "include") != 0) continue;
        at = skipSpace(code, at + 7);
        // Skips forms that name no file directly, such as #include MACRO, and also #include_next,
        // where '_' follows the seven letters.
        if (at >= code.size() || (code[at] != '"' && code[at] != '<')) continue;
        const char close = code[at] == '"' ? '"' : '>';
        const size_t end = code.find(close, at + 1);
        if (end == std::string::npos || end == at + 1) continue;
        includes.push_back(Include{code.substr(at + 1, end - at - 1), number, close == '"'});
    }
    return includes;
}

}  // namespace layercheck
