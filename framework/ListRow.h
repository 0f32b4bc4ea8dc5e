#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framework {

// One row for ListControl::InsertItems: the texts of its columns in order (those past the last
// column are dropped, missing ones are empty), its icon index and its key.
struct ListRow {
    std::vector<std::string> texts;
    int iconIndex = 0;
    std::uint32_t key = 0;
};

}  // namespace framework
