#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The C runtime's atol on a 32-bit long: leading white space skipped, an optional sign, digits up
// to the first non-digit; no digits give 0, and a value out of range saturates.
std::int32_t Atol(std::string_view text);

}  // namespace platform
