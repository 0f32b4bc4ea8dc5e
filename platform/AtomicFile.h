#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file's contents with `bytes` as one step: the new contents are written completely
// beside the file and renamed over it, so that a crash or a full disk leaves either the old or the
// new file, whole. An existing file keeps its permissions; a new one is made group-writable.
// On failure the old file is untouched and `error` says why.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr);

}  // namespace platform
