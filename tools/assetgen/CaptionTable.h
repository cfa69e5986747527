// The caption table "desc.xml": a property-list array of {id, content} built from assets/desc.txt.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

class CaptionTable {
public:
    bool load(const std::string& path, std::string* error);
    bool write(const std::string& path, std::string* error) const;
    const std::vector<std::pair<int, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<int, std::string>> entries_;
};

}  // namespace assetgen
