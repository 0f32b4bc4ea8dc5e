#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

// Which file a name stood for, and how it was when we looked: a name in a shared folder may be
// replaced by anyone who can write the folder, so a file we rely on is told by its device and
// inode, and a change to it by its size and modification time as well.
namespace platform {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool isRegular = false;

    // The same file, whatever was written to it.
    bool IsSameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    // The same file, as it was.
    bool operator==(const FileIdentity& other) const = default;
};

std::optional<FileIdentity> IdentityOf(int fd);
// Of the file the name leads to (links followed); nothing when there is none.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
// Of what lies at `name` in the folder `folder`, a link itself rather than what it points to.
std::optional<FileIdentity> IdentityAt(int folder, const std::string& name);

// Opens the file at `path` with `flags` (O_NOFOLLOW and O_CLOEXEC are added) only when it is
// still the file `expected` names; -1 for a link, another file or none.
int OpenSameFile(const std::string& path, const FileIdentity& expected, int flags);

}  // namespace platform
