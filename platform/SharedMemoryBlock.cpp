#include "platform/SharedMemoryBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::optional<std::string> g_prefix;

std::string Prefix() {
    if (g_prefix) {
        return *g_prefix;
    }
    const char* value = std::getenv("BREVIA_SHM_PREFIX");
    return value != nullptr ? value : "";
}

enum class Found { Usable, Unusable, Foreign };

// An object that another process made, or is making, must be ours (or root's) and safe to use.
Found CheckObject(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return Found::Unusable;
    }
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        return Found::Foreign;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return Found::Unusable;
    }
    if (info.st_size == 0) {
        // Its maker has not sized it yet; sizing it again to the same length is harmless.
        return ::ftruncate(fd, SharedMemoryBlock::kSize) == 0 ? Found::Usable : Found::Unusable;
    }
    return info.st_size >= static_cast<off_t>(SharedMemoryBlock::kSize) ? Found::Usable
                                                                        : Found::Unusable;
}

int OpenObject(const std::string& objectName, std::string& problem) {
    // glibc adds O_NOFOLLOW and O_CLOEXEC itself; the existing object is opened without O_CREAT
    // because the kernel may refuse O_CREAT on another user's file in the sticky /dev/shm.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);  // whatever the umask
            if (::ftruncate(fd, SharedMemoryBlock::kSize) != 0) {
                ::close(fd);
                problem = "cannot size the shared block " + objectName;
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) {
            problem = "cannot make the shared block " + objectName + ": " + std::strerror(errno);
            return -1;
        }
        fd = ::shm_open(objectName.c_str(), O_RDWR, 0);
        Found found = Found::Foreign;  // one we may not even open is not ours
        if (fd >= 0) {
            found = CheckObject(fd);
            if (found == Found::Usable) {
                return fd;
            }
            ::close(fd);
        } else if (errno == ENOENT) {
            continue;  // removed between the two calls: try again
        } else if (errno != EACCES) {
            problem = "cannot open the shared block " + objectName + ": " + std::strerror(errno);
            return -1;
        }
        if (found == Found::Unusable) {
            problem = "the shared block " + objectName + " is not fit for use";
            return -1;
        }
        // Left by another user: a fresh one of ours takes its place when the system lets us.
        if (::shm_unlink(objectName.c_str()) != 0 && errno != ENOENT) {
            problem = "the shared block " + objectName +
                      " belongs to another user and cannot be replaced";
            return -1;
        }
    }
    problem = "the shared block " + objectName + " keeps being replaced";
    return -1;
}

}  // namespace

SharedMemoryBlock::~SharedMemoryBlock() {
    Close();
}

bool SharedMemoryBlock::Open(const std::string& name) {
    Close();
    m_problem.clear();
    const std::string objectName = SharedMemoryObjectName(name);
    if (objectName.empty()) {
        return false;
    }
    m_fd = OpenObject(objectName, m_problem);
    if (m_fd < 0) {
        return false;
    }
    m_objectName = objectName;
    return true;
}

bool SharedMemoryBlock::WriteWord(std::size_t index, std::uint32_t value) {
    if (m_fd < 0 || index >= kWordCount) {
        return false;
    }
    // One aligned four-byte write: readers of a mapping see the old word or the new one.
    const auto offset = static_cast<off_t>(index * sizeof value);
    ssize_t written = 0;
    do {
        written = ::pwrite(m_fd, &value, sizeof value, offset);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(sizeof value);
}

std::optional<std::uint32_t> SharedMemoryBlock::ReadWord(std::size_t index) const {
    if (m_fd < 0 || index >= kWordCount) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    ssize_t got = 0;
    do {
        got = ::pread(m_fd, &value, sizeof value, static_cast<off_t>(index * sizeof value));
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof value)) {
        return std::nullopt;
    }
    return value;
}

bool SharedMemoryBlock::ZeroWords(std::size_t first, std::size_t count) {
    if (m_fd < 0 || first > kWordCount || count > kWordCount - first) {
        return false;
    }
    bool written = true;
    for (std::size_t index = first; index < first + count; ++index) {
        written = WriteWord(index, 0) && written;
    }
    return written;
}

void SharedMemoryBlock::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void SharedMemoryBlock::Remove() {
    if (m_fd < 0) {
        return;
    }
    // Only the object we opened: the name may stand for a newer one by now.
    struct stat ours {};
    struct stat named {};
    const int fd = ::shm_open(m_objectName.c_str(), O_RDONLY, 0);
    if (fd >= 0) {
        if (::fstat(m_fd, &ours) == 0 && ::fstat(fd, &named) == 0 && ours.st_dev == named.st_dev &&
            ours.st_ino == named.st_ino) {
            ::shm_unlink(m_objectName.c_str());
        }
        ::close(fd);
    }
    Close();
}

std::string SharedMemoryObjectName(const std::string& name) {
    const std::string full = Prefix() + name;
    if (full.empty() || full.find('/') != std::string::npos) {
        return {};
    }
    return "/" + full;
}

void SetSharedMemoryPrefix(std::optional<std::string> prefix) {
    g_prefix = std::move(prefix);
}

bool RemoveSharedMemoryBlock(const std::string& name) {
    const std::string objectName = SharedMemoryObjectName(name);
    return !objectName.empty() && ::shm_unlink(objectName.c_str()) == 0;
}

}  // namespace platform
