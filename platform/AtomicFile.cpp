#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/TempFile.h"

namespace platform {
namespace {

constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kGroupShared = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
// A folder crowded with stale names, or a name source that only repeats, ends here.
constexpr int kNameAttempts = 100;

std::function<void(const std::string&)> g_beforeReplace;

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

// An unnamed file is given its name through /proc; without it there is no way to link one.
bool CanNameUnnamedFiles() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

bool LinkUnnamed(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The permissions and group the new file takes over from what lies at the name now. False when
// the permissions could not be set: the group that shares the book would lose its access.
bool GiveModeOf(int fd, int folder, const std::string& name, ReplaceMode mode) {
    struct stat old {};
    const bool existed =
        ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    mode_t bits = kNewFileMode;
    switch (mode) {
        case ReplaceMode::OwnerOnly:
            return ::fchmod(fd, kOwnerOnly) == 0;
        case ReplaceMode::Shared:
            bits = existed ? ((old.st_mode & 0777 & ~S_IWOTH) | kGroupShared) : kNewFileMode;
            break;
        case ReplaceMode::Keep:
            if (existed) {
                const bool trusted = old.st_uid == 0 || old.st_uid == ::geteuid();
                bits = trusted ? (old.st_mode & 07777) : ((old.st_mode & 0664) | kOwnerOnly);
            }
            break;
    }
    // Written by another user than the file's owner, the new file would otherwise take that
    // user's group, and the group that shares the book could lose its write access. Keeping the
    // group may not be allowed (a group the writer is not in); the write goes on.
    if (existed && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        errno = 0;
    }
    return ::fchmod(fd, bits) == 0;
}

}  // namespace

std::string LeftoverReplacementPrefix(std::string_view fileName) {
    return "." + std::string(fileName) + ".brevia-new-";
}

void SetBeforeReplaceHook(std::function<void(const std::string& name)> hook) {
    g_beforeReplace = std::move(hook);
}

std::optional<PendingReplacement> PendingReplacement::Begin(const FilePlace& place,
                                                            ReplaceMode mode, std::string* error) {
    PendingReplacement pending;
    pending.m_folder = ::fcntl(place.Folder(), F_DUPFD_CLOEXEC, 0);
    pending.m_name = place.Name();
    pending.m_path = place.Path();
    pending.m_mode = mode;
    if (pending.m_folder < 0) {
        SetError(error, "cannot write \"" + pending.m_path + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    if (CanNameUnnamedFiles()) {
        pending.m_fd = ::openat(pending.m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kOwnerOnly);
    }
    // Some file systems keep no unnamed files: a fresh name of our own instead, made exclusively.
    int lastErrno = errno;
    for (int attempt = 0; pending.m_fd < 0 && attempt < kNameAttempts; ++attempt) {
        const std::string name = LeftoverReplacementPrefix(pending.m_name) + FreshNamePart();
        pending.m_fd = ::openat(pending.m_folder, name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
        if (pending.m_fd >= 0) {
            pending.m_tempName = name;
            break;
        }
        lastErrno = errno;
        if (lastErrno != EEXIST && lastErrno != EINTR) {
            break;
        }
    }
    if (pending.m_fd < 0) {
        SetError(error, "cannot create a new file in \"" + place.FolderPath() +
                            "\": " + std::strerror(lastErrno));
        return std::nullopt;
    }
    return pending;
}

PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_name(std::move(other.m_name)),
      m_path(std::move(other.m_path)),
      m_tempName(std::exchange(other.m_tempName, std::string())),
      m_mode(other.m_mode) {}

PendingReplacement& PendingReplacement::operator=(PendingReplacement&& other) noexcept {
    if (this != &other) {
        Abandon();
        m_folder = std::exchange(other.m_folder, -1);
        m_fd = std::exchange(other.m_fd, -1);
        m_name = std::move(other.m_name);
        m_path = std::move(other.m_path);
        m_tempName = std::exchange(other.m_tempName, std::string());
        m_mode = other.m_mode;
    }
    return *this;
}

PendingReplacement::~PendingReplacement() {
    Abandon();
}

void PendingReplacement::Abandon() {
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
        if (!m_tempName.empty()) {
            ::unlinkat(m_folder, m_tempName.c_str(), 0);
        }
    }
    m_tempName.clear();
    if (m_folder >= 0) {
        ::close(std::exchange(m_folder, -1));
    }
}

bool PendingReplacement::Write(std::string_view bytes, std::string* error) {
    if (m_fd < 0) {
        SetError(error, "\"" + m_path + "\" is no longer being written");
        return false;
    }
    return WriteAllBytes(m_fd, bytes, m_path, error);
}

bool PendingReplacement::Commit(std::string* error, FileIdentity* written) {
    if (m_fd < 0) {
        SetError(error, "\"" + m_path + "\" is no longer being written");
        return false;
    }
    const auto fail = [&](const std::string& what) {
        SetError(error, what + " \"" + m_path + "\": " + std::strerror(errno));
        Abandon();
        return false;
    };
    if (!GiveModeOf(m_fd, m_folder, m_name, m_mode) || ::fsync(m_fd) != 0) {
        return fail("cannot write");
    }
    const std::optional<FileIdentity> identity = IdentityOf(m_fd);
    if (!identity) {
        return fail("cannot write");
    }
    if (g_beforeReplace) {
        g_beforeReplace(m_name);
    }
    if (m_tempName.empty()) {
        // The name it is linked under lives only until the rename just after it.
        for (int attempt = 0; m_tempName.empty() && attempt < kNameAttempts; ++attempt) {
            const std::string name = LeftoverReplacementPrefix(m_name) + FreshNamePart();
            if (LinkUnnamed(m_fd, m_folder, name)) {
                m_tempName = name;
            } else if (errno != EEXIST) {
                return fail("cannot name the new file for");
            }
        }
        if (m_tempName.empty()) {
            return fail("cannot name the new file for");
        }
    }
    if (::close(std::exchange(m_fd, -1)) != 0 && errno != EINTR) {
        ::unlinkat(m_folder, m_tempName.c_str(), 0);
        return fail("cannot write");
    }
    if (::renameat(m_folder, m_tempName.c_str(), m_folder, m_name.c_str()) != 0) {
        const int why = errno;
        ::unlinkat(m_folder, m_tempName.c_str(), 0);
        errno = why;
        return fail("cannot replace");
    }
    m_tempName.clear();
    // The rename is only lasting once the folder is.
    ::fsync(m_folder);
    if (written != nullptr) {
        *written = *identity;
    }
    Abandon();
    return true;
}

bool ReplaceFileAtomically(const FilePlace& place, std::string_view bytes, ReplaceMode mode,
                           std::string* error, FileIdentity* written) {
    std::optional<PendingReplacement> pending = PendingReplacement::Begin(place, mode, error);
    return pending && pending->Write(bytes, error) && pending->Commit(error, written);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                           FileIdentity* written, LinkRule links) {
    const std::optional<FilePlace> place = links == LinkRule::Follow
                                               ? FilePlace::Resolve(path, error)
                                               : FilePlace::OfName(path, error);
    return place && ReplaceFileAtomically(*place, bytes, ReplaceMode::Keep, error, written);
}

int RemoveLeftoverReplacements(const std::string& path, std::time_t before) {
    const std::optional<FilePlace> place = FilePlace::Resolve(path);
    if (!place) {
        return 0;
    }
    const std::string prefix = LeftoverReplacementPrefix(place->Name());
    return RemoveOwnFilesIn(place->Folder(), [&](const char* name, const struct stat& info) {
        return std::strncmp(name, prefix.c_str(), prefix.size()) == 0 && info.st_mtime < before;
    });
}

}  // namespace platform
