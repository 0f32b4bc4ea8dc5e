#pragma once

#include <string>
#include <string_view>

namespace cli {

// Writes `bytes` into a fresh owner-only file beside `target` (its name begins with `prefix`) and
// renames it over the target once whole, so the target is never half made. On failure the fresh
// file is removed, the target is as it was, and `error` says why.
bool WriteOutputFile(const std::string& target, std::string_view bytes, const char* prefix,
                     std::string& error);

}  // namespace cli
