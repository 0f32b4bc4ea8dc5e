#include "platform/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/PathName.h"

namespace platform {
namespace {

constexpr const char* kSystemFolders[] = {"/run/lock", "/var/lock"};
constexpr const char* kTmpFolder = "/tmp/brevia-runtime";

// Nobody but an entry's owner can remove or rename that entry.
bool IsSafeFolder(const struct stat& info) {
    if (!S_ISDIR(info.st_mode)) {
        return false;
    }
    if ((info.st_mode & S_ISVTX) != 0) {
        return true;
    }
    const bool trustedOwner = info.st_uid == 0 || info.st_uid == ::geteuid();
    return trustedOwner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsOpenToEveryone(const struct stat& info) {
    return S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
}

// Makes a sticky folder writable by all, or accepts the one there. lstat: a symbolic link put in
// its place is refused rather than followed.
std::optional<struct stat> EnsureSharedFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        ::chmod(path.c_str(), 01777);  // mkdir's mode passes through the umask
    } else if (errno != EEXIST) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !IsSafeFolder(info)) {
        return std::nullopt;
    }
    return info;
}

// This user's folder that nobody else may enter: made 0700, or taken when it is ours and no link.
bool EnsurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool ours =
        ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    const bool closed = ours && ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return closed;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Opens the lock file without ever following a link or blocking on a FIFO. An existing file is
// opened without O_CREAT: in a sticky folder the kernel may refuse O_CREAT on another user's file
// (protected_regular), though reading it is allowed.
int OpenLockFile(const std::string& path, mode_t mode) {
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        fd = ::open(path.c_str(), kFlags);
        if (fd >= 0 || errno != ENOENT) {
            break;
        }
        fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode);  // whatever the umask: those it admits lock it read-only
            // The group of the folder, as a set-group-id folder would give it: the folder's group
            // is who shares it. Not allowed outside that group, and then it is as made.
            struct stat folder {};
            if (::stat(FolderOf(path).c_str(), &folder) == 0 &&
                ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
                errno = 0;
            }
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    // Whoever may open the file may hold the lock: one open to more users than `mode` admits is
    // narrowed when it is ours, and refused when it is not.
    if ((info.st_mode & 0777 & ~mode) != 0 &&
        (info.st_uid != ::geteuid() || ::fchmod(fd, mode) != 0)) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// When the process of /proc/<pid> started: its start in clock ticks after boot (field 22 of its
// stat, counted after the name in parentheses, which may hold blanks) and the boot time.
std::optional<std::time_t> ProcessStartTime(const std::string& folder) {
    std::ifstream statFile(folder + "/stat");
    std::string text;
    std::getline(statFile, text);
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    unsigned long long ticks = 0;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            ticks = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    std::ifstream system("/proc/stat");
    std::string key;
    long long bootTime = -1;
    while (system >> key) {
        if (key == "btime") {
            system >> bootTime;
            break;
        }
        system.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks == 0 || bootTime < 0 || perSecond <= 0) {
        return std::nullopt;
    }
    return static_cast<std::time_t>(bootTime + static_cast<long long>(ticks / perSecond));
}

}  // namespace

std::optional<std::string> RuntimeFolder() {
    if (const char* value = std::getenv("BREVIA_RUNTIME_DIR"); value != nullptr && *value != 0) {
        // A folder asked for by name is used or refused, never silently replaced by another.
        std::string path = WithoutTrailingSlashes(value);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !IsSafeFolder(info)) {
            return std::nullopt;
        }
        return path;
    }
    for (const char* folder : kSystemFolders) {
        struct stat info {};
        if (::stat(folder, &info) == 0 && IsOpenToEveryone(info)) {
            return std::string(folder);
        }
    }
    std::optional<struct stat> info = EnsureSharedFolder(kTmpFolder);
    if (!info || !IsOpenToEveryone(*info)) {
        return std::nullopt;
    }
    return std::string(kTmpFolder);
}

std::optional<std::string> UserRuntimeSubfolder(const std::string& name) {
    const std::string encoded = EncodeObjectName(name);
    const char* chosen = std::getenv("BREVIA_RUNTIME_DIR");
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if ((chosen == nullptr || *chosen == 0) && session != nullptr && session[0] == '/') {
        // The session's folder counts only while it is ours alone, as the login made it.
        const std::string folder = WithoutTrailingSlashes(session);
        struct stat info {};
        if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::geteuid() && (info.st_mode & 077) == 0) {
            const std::string path = folder + "/" + encoded;
            if (EnsurePrivateFolder(path)) {
                return path;
            }
        }
    }
    const std::optional<std::string> base = RuntimeFolder();
    if (!base) {
        return std::nullopt;
    }
    const std::string path = *base + "/" + encoded + "-" + std::to_string(::geteuid());
    if (!EnsurePrivateFolder(path)) {
        return std::nullopt;
    }
    return path;
}

std::string EncodeObjectName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

bool SingleInstanceLock::Acquire(const std::string& name) {
    Release();
    m_alreadyHeld = false;
    const std::optional<std::string> path = RuntimeLockPath(name);
    return path && AcquireFile(*path);
}

std::optional<std::string> RuntimeLockPath(const std::string& name) {
    std::optional<std::string> folder = RuntimeFolder();
    if (!folder || name.empty()) {
        return std::nullopt;
    }
    return *folder + "/brevia-" + EncodeObjectName(name) + ".lock";
}

bool SingleInstanceLock::AcquireFile(const std::string& path, mode_t mode) {
    Release();
    m_alreadyHeld = false;
    m_openError = 0;
    const int fd = OpenLockFile(path, mode);
    if (fd < 0) {
        m_openError = errno != 0 ? errno : EPERM;
        return false;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_alreadyHeld = errno == EWOULDBLOCK;
        struct stat info {};
        if (m_alreadyHeld && ::fstat(fd, &info) == 0) {
            m_heldDevice = info.st_dev;
            m_heldInode = info.st_ino;
        }
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

std::optional<LockHolder> SingleInstanceLock::Holder() const {
    if (!m_alreadyHeld) {
        return std::nullopt;
    }
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953699 0 EOF"; a waiter's line has "->" after the
    // number and is skipped.
    std::ifstream locks("/proc/locks");
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:", ::major(m_heldDevice),
                  ::minor(m_heldDevice));
    const std::string file = device + std::to_string(m_heldInode);
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, type, advisory, access, where;
        long pid = 0;
        if (!(fields >> number >> type >> advisory >> access >> pid >> where) || type != "FLOCK" ||
            where != file || pid <= 0) {
            continue;
        }
        struct stat process {};
        const std::string folder = "/proc/" + std::to_string(pid);
        if (::stat(folder.c_str(), &process) != 0) {
            return std::nullopt;  // not visible from here
        }
        LockHolder holder;
        holder.pid = static_cast<pid_t>(pid);
        holder.uid = process.st_uid;
        holder.since = ProcessStartTime(folder);
        return holder;
    }
    return std::nullopt;
}

void SingleInstanceLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);  // closing the only descriptor drops the lock
        m_fd = -1;
    }
}

}  // namespace platform
