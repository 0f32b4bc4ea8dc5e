#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/FileIdentity.h"

namespace platform {

// How a replacement treats a symbolic link at the path.
enum class LinkRule {
    Follow,   // the file the link points to is replaced, and the link stays (an administrator's)
    Replace,  // the name itself is replaced; whatever it pointed to is never touched
};

// Replaces the file's contents with `bytes` as one step: the new contents are written completely
// and synced in a fresh file beside the file, under a name that LeftoverReplacementPrefix starts,
// and renamed over it, so that a crash or a full disk leaves either the old or the new file,
// whole. An existing file keeps its permissions and group; a new one is made group-writable.
// On failure the old file is untouched and `error` says why. `written`, when given, receives
// the identity of the new file.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr, FileIdentity* written = nullptr,
                           LinkRule links = LinkRule::Follow);

// The name a replacement of `fileName` is written under before its rename: a kill at the wrong
// moment leaves a file of that name beside the target.
std::string LeftoverReplacementPrefix(std::string_view fileName);

// Removes the leftovers of replacements of the file at `path` (links followed as the replacement
// follows them) that this user owns and that were last changed before `before`: a replacement
// still being written by a live process is younger. Returns how many were removed.
int RemoveLeftoverReplacements(const std::string& path, std::time_t before);

}  // namespace platform
