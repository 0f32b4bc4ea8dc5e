#include "platform/FilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/PathName.h"

namespace platform {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

bool SameNode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Root's links and our own are an administrator's or the user's choice; anyone else's could point
// the editor at a file of ours.
bool IsTrustedOwner(uid_t owner) {
    return owner == 0 || owner == ::geteuid();
}

// The name within `folder` that the link at `name` (as `link` found it) leads to, when the link
// may be followed: one step, to a regular file of the link's owner in the same folder. The link's
// text is read by its name once and then tied to the link seen, so that a link put in its place
// meanwhile is never taken for it.
std::optional<std::string> FollowedName(int folder, const std::string& name,
                                        const struct stat& link) {
    if (!IsTrustedOwner(link.st_uid)) {
        return std::nullopt;
    }
    char text[PATH_MAX];
    const ssize_t length = ::readlinkat(folder, name.c_str(), text, sizeof text);
    struct stat again {};
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text ||
        ::fstatat(folder, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameNode(again, link)) {
        return std::nullopt;
    }
    std::string targetFolder;
    std::string targetName;
    SplitFilePath(std::string(text, static_cast<std::size_t>(length)), targetFolder, targetName);
    if (targetName.empty() || targetName == "." || targetName == "..") {
        return std::nullopt;
    }
    // A relative folder in the text is relative to the link's own folder.
    const int opened = ::openat(folder, targetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat there {};
    struct stat here {};
    const bool sameFolder = opened >= 0 && ::fstat(opened, &there) == 0 &&
                            ::fstat(folder, &here) == 0 && SameNode(there, here);
    if (opened >= 0) {
        ::close(opened);
    }
    struct stat target {};
    if (!sameFolder || ::fstatat(folder, targetName.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(target.st_mode) || target.st_uid != link.st_uid) {
        return std::nullopt;
    }
    return targetName;
}

std::optional<int> OpenFolder(const std::string& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open the folder \"" + folder + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    return fd;
}

}  // namespace

FilePlace::FilePlace(int folder, std::string folderPath, std::string name)
    : m_folder(folder), m_folderPath(std::move(folderPath)), m_name(std::move(name)) {}

std::optional<FilePlace> FilePlace::OfName(const std::string& path, std::string* error) {
    std::string folder;
    std::string name;
    SplitFilePath(path, folder, name);
    if (name.empty() || name == "." || name == "..") {
        SetError(error, "\"" + path + "\" names no file");
        return std::nullopt;
    }
    const std::optional<int> fd = OpenFolder(folder, error);
    if (!fd) {
        return std::nullopt;
    }
    return FilePlace(*fd, folder, name);
}

std::optional<FilePlace> FilePlace::InFolder(int folder, std::string folderPath, std::string name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        return std::nullopt;
    }
    return FilePlace(own, std::move(folderPath), std::move(name));
}

std::optional<FilePlace> FilePlace::Resolve(const std::string& path, std::string* error) {
    std::optional<FilePlace> place = OfName(path, error);
    struct stat link {};
    if (place &&
        ::fstatat(place->m_folder, place->m_name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(link.st_mode)) {
        if (std::optional<std::string> name = FollowedName(place->m_folder, place->m_name, link)) {
            place->m_name = std::move(*name);
        }
    }
    return place;
}

FilePlace::FilePlace(FilePlace&& other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)),
      m_folderPath(std::move(other.m_folderPath)),
      m_name(std::move(other.m_name)) {}

FilePlace& FilePlace::operator=(FilePlace&& other) noexcept {
    if (this != &other) {
        if (m_folder >= 0) {
            ::close(m_folder);
        }
        m_folder = std::exchange(other.m_folder, -1);
        m_folderPath = std::move(other.m_folderPath);
        m_name = std::move(other.m_name);
    }
    return *this;
}

FilePlace::~FilePlace() {
    if (m_folder >= 0) {
        ::close(m_folder);
    }
}

std::string FilePlace::Path() const {
    return m_folderPath == "/" ? "/" + m_name : m_folderPath + "/" + m_name;
}

std::optional<FileIdentity> FilePlace::IdentityNow() const {
    return IdentityAt(m_folder, m_name);
}

int FilePlace::OpenRegular(int flags) const {
    const int fd = ::openat(m_folder, m_name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    if (fd >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

bool FilePlace::FolderStillNamed() const {
    struct stat named {};
    struct stat held {};
    return ::stat(m_folderPath.c_str(), &named) == 0 && ::fstat(m_folder, &held) == 0 &&
           SameNode(named, held);
}

}  // namespace platform
