#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Whether two texts of the code page are the same name when letter case is ignored: ASCII letters
// and every other letter the code page holds in both cases (É and é in 1252, Ａ and ａ in 932).
// Bytes that do not decode are compared as they stand.
bool SameNameIgnoringCase(std::string_view a, std::string_view b, std::uint32_t codePage);

}  // namespace platform
