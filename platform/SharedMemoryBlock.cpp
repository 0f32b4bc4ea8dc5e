#include "platform/SharedMemoryBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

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

// An object that another process made, or is making, must be one we can map safely.
bool IsUsableObject(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return false;
    }
    if (info.st_size == 0) {
        // Its maker has not sized it yet; sizing it again to the same length is harmless.
        return ::ftruncate(fd, SharedMemoryBlock::kSize) == 0;
    }
    return info.st_size >= static_cast<off_t>(SharedMemoryBlock::kSize);
}

int OpenObject(const std::string& objectName) {
    // glibc adds O_NOFOLLOW and O_CLOEXEC itself; the existing object is opened without O_CREAT
    // because the kernel may refuse O_CREAT on another user's file in the sticky /dev/shm.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);  // whatever the umask
            if (::ftruncate(fd, SharedMemoryBlock::kSize) != 0) {
                ::close(fd);
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
        fd = ::shm_open(objectName.c_str(), O_RDWR, 0);
        if (fd >= 0) {
            if (!IsUsableObject(fd)) {
                ::close(fd);
                return -1;
            }
            return fd;
        }
        if (errno != ENOENT) {
            return -1;
        }
        // Removed between the two calls: try again.
    }
    return -1;
}

}  // namespace

SharedMemoryBlock::~SharedMemoryBlock() {
    Close();
}

bool SharedMemoryBlock::Open(const std::string& name) {
    Close();
    const std::string objectName = SharedMemoryObjectName(name);
    if (objectName.empty()) {
        return false;
    }
    const int fd = OpenObject(objectName);
    if (fd < 0) {
        return false;
    }
    void* address = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);  // the mapping keeps the object
    if (address == MAP_FAILED) {
        return false;
    }
    m_words = static_cast<std::uint32_t*>(address);
    return true;
}

bool SharedMemoryBlock::WriteWord(std::size_t index, std::uint32_t value) {
    if (m_words == nullptr || index >= kWordCount) {
        return false;
    }
    // Other processes read the word while we write it: whole words, never torn.
    std::atomic_ref<std::uint32_t>(m_words[index]).store(value);
    return true;
}

std::optional<std::uint32_t> SharedMemoryBlock::ReadWord(std::size_t index) const {
    if (m_words == nullptr || index >= kWordCount) {
        return std::nullopt;
    }
    return std::atomic_ref<std::uint32_t>(m_words[index]).load();
}

bool SharedMemoryBlock::ZeroWords(std::size_t first, std::size_t count) {
    if (m_words == nullptr || first > kWordCount || count > kWordCount - first) {
        return false;
    }
    for (std::size_t index = first; index < first + count; ++index) {
        WriteWord(index, 0);
    }
    return true;
}

void SharedMemoryBlock::Close() {
    if (m_words != nullptr) {
        ::munmap(m_words, kSize);
        m_words = nullptr;
    }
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
