#pragma once
// Names for AI snakes and invented best records: a free name of the profile's pool, or a
// generated one (caption 10 followed by eight random digits).

#include <string>
#include <vector>

class NamePool {
public:
    // Caption 10 of the caption table followed by eight random decimal digits.
    static std::string generatedName();
    // Draws pool entries until one is not in `used`, appends it there and answers it. When the
    // pool is empty or every name is in use, answers false instead of drawing forever.
    static bool drawUnused(const std::vector<std::string>& pool, std::vector<std::string>& used,
                           std::string& out);
};
