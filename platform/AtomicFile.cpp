#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/TempFile.h"

namespace platform {
namespace {

constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH;

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

// The file a replacement of `path` writes: the link's target when links are followed.
std::optional<std::string> ReplacedPath(const std::string& path, LinkRule links) {
    struct stat info {};
    if (links == LinkRule::Follow && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            return std::nullopt;
        }
        return std::string(resolved);
    }
    return path;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

}  // namespace

std::string LeftoverReplacementPrefix(std::string_view fileName) {
    return "." + std::string(fileName) + ".brevia-new-";
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                           FileIdentity* written, LinkRule links) {
    const std::optional<std::string> target = ReplacedPath(path, links);
    if (!target) {
        SetError(error, "cannot follow the link \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    std::string folder;
    std::string name;
    SplitPath(*target, folder, name);
    struct stat old {};
    const bool existed = ::lstat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::optional<TempFile> file =
        TempFile::CreateIn(folder, LeftoverReplacementPrefix(name), "", error);
    if (!file) {
        return false;
    }
    const int fd = file->Descriptor();
    // Written by another user than the file's owner, the new file would otherwise take that
    // user's group, and the group that shares the book could lose its write access. Keeping the
    // group may not be allowed (a group the writer is not in); the write goes on.
    if (existed && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        errno = 0;
    }
    const mode_t mode = existed ? (old.st_mode & 07777) : kNewFileMode;
    std::optional<FileIdentity> identity;
    if (!file->Write(bytes, error) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 ||
        !(identity = IdentityOf(fd))) {
        if (error != nullptr && error->empty()) {
            *error = std::strerror(errno);
        }
        file->Remove();
        return false;
    }
    if (!file->Close(error)) {
        file->Remove();
        return false;
    }
    if (std::rename(file->Path().c_str(), target->c_str()) != 0) {
        SetError(error, "cannot replace \"" + *target + "\": " + std::strerror(errno));
        file->Remove();
        return false;
    }
    if (written != nullptr) {
        *written = *identity;
    }
    return true;
}

int RemoveLeftoverReplacements(const std::string& path, std::time_t before) {
    const std::optional<std::string> target = ReplacedPath(path, LinkRule::Follow);
    if (!target) {
        return 0;
    }
    std::string folder;
    std::string name;
    SplitPath(*target, folder, name);
    const std::string prefix = LeftoverReplacementPrefix(name);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) {
            continue;
        }
        struct stat info {};
        // Only a plain file of ours: another user's file, or a link, is not ours to clear.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= before) {
            continue;
        }
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace platform
