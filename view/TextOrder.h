#pragma once

#include <cstdint>
#include <string_view>

// The order of the list's texts: byte position by byte position, each byte as the sorting locale
// maps it with marks and symbols ignored; bytes that map to nothing or to a byte of 0x80 or more
// come first and compare raw; letters compare ignoring case first, then upper case before lower
// case; a shorter text that matches the start of a longer one comes first.
int CompareTexts(std::string_view a, std::string_view b, std::uint32_t sortLocale,
                 std::uint32_t codePage);
