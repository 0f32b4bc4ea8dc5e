#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"

namespace platform {

// How a replacement by path treats a symbolic link at the path.
enum class LinkRule {
    Follow,   // a link is followed as FilePlace::Resolve follows one (root's or ours, within its
              // folder, to a file of its owner: an administrator's); any other link is replaced
    Replace,  // the name itself is replaced; whatever it pointed to is never touched
};

// The permissions a replacement is given.
enum class ReplaceMode {
    // A file of ours or root's there keeps its permissions; another user's is kept without
    // execute, special or world-write bits; a new file is group-writable, never world-writable.
    // The group of a file there is kept where this user may give it.
    Keep,
    // Group-writable and never world-writable, whatever the file there allowed.
    Shared,
    // Readable and writable by this user alone.
    OwnerOnly,
};

// A new file for a place, written completely and then put at the place's name in one rename, so
// that a crash or a full disk leaves the old file or the new one, whole. It is written unnamed
// where the file system allows (a kill then leaves nothing behind), else under a fresh name that
// LeftoverReplacementPrefix starts. Whatever lies at the name when it is replaced, a link
// included, is replaced as a name: nothing is ever written through it.
class PendingReplacement {
public:
    static std::optional<PendingReplacement> Begin(const FilePlace& place,
                                                   ReplaceMode mode = ReplaceMode::Keep,
                                                   std::string* error = nullptr);

    PendingReplacement(const PendingReplacement&) = delete;
    PendingReplacement& operator=(const PendingReplacement&) = delete;
    PendingReplacement(PendingReplacement&& other) noexcept;
    PendingReplacement& operator=(PendingReplacement&& other) noexcept;
    // A replacement never committed leaves the place as it was and no file behind.
    ~PendingReplacement();

    // Writes all of `bytes`; false, with `error` set, when the file cannot take them.
    bool Write(std::string_view bytes, std::string* error = nullptr);
    // Syncs the file, gives it its permissions and puts it at the name. False, with the old file
    // untouched and `error` saying why, on any failure. `written` receives the new file's identity.
    bool Commit(std::string* error = nullptr, FileIdentity* written = nullptr);
    // The file it replaces, for messages.
    const std::string& Path() const { return m_path; }

private:
    PendingReplacement() = default;
    void Abandon();

    int m_folder = -1;
    int m_fd = -1;
    std::string m_name;
    std::string m_path;      // for messages
    std::string m_tempName;  // the fresh name of a named file; empty for an unnamed one
    ReplaceMode m_mode = ReplaceMode::Keep;
};

// Replaces the file at the place with `bytes` as one PendingReplacement.
bool ReplaceFileAtomically(const FilePlace& place, std::string_view bytes,
                           ReplaceMode mode = ReplaceMode::Keep, std::string* error = nullptr,
                           FileIdentity* written = nullptr);

// The same for a path, whose place is found by `links`. On failure the old file is untouched and
// `error` says why.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr, FileIdentity* written = nullptr,
                           LinkRule links = LinkRule::Follow);

// The name a replacement of `fileName` is given before its rename, where the file system cannot
// keep it unnamed: a kill at the wrong moment leaves a file of that name beside the target.
std::string LeftoverReplacementPrefix(std::string_view fileName);

// Removes the leftovers of replacements of the file at `path` (its place as FilePlace::Resolve
// finds it) that this user owns and that were last changed before `before`: a replacement still
// being written by a live process is younger. Returns how many were removed.
int RemoveLeftoverReplacements(const std::string& path, std::time_t before);

// For tests: called with the name about to be replaced once the new file is complete, so that a
// test can put something else at the name between every check and the rename. Empty: none.
void SetBeforeReplaceHook(std::function<void(const std::string& name)> hook);

}  // namespace platform
