#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The name makers that give a pasted or imported destination a display name not yet in use.
namespace book {

// The longest beginning of `text` of at most `maxBytes` bytes that ends on a character boundary of
// the code page: a double-byte character that would be split at the cut goes whole, so the result
// may be one byte shorter than asked.
std::string CutToBytes(std::string_view text, std::size_t maxBytes, std::uint32_t codePage);

// base(1), base(2), ... until `isTaken` refuses a candidate; the base is cut so that every
// candidate fits in a display name (16 bytes). A suffix is always appended, even to a free base.
// `counter` is the caller's default-name counter: it starts at 0 and ends at the suffix used.
// The CSV import numbers from `firstSuffix` 2 on, the second of a name being name(2).
std::string MakeUniqueName(std::string_view base,
                           const std::function<bool(std::string_view)>& isTaken,
                           std::uint32_t codePage, int& counter, int firstSuffix = 1);

}  // namespace book
