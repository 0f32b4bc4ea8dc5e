#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file named `target` with `bytes`, readable and writable by the user alone, as one
// rename of a complete new file (unnamed until then where the file system allows, so that a kill
// leaves nothing behind). The name is replaced: a link there is never written through. On failure
// the target is as it was, nothing is left beside it, and `error` says why. The write of every
// file the operator or the tool names as an output (an export, a rewritten book).
bool WriteOutputFile(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace platform
