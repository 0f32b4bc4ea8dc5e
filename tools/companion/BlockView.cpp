#include "BlockView.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace companion {

BlockView::~BlockView() {
    if (m_readOnly != nullptr) {
        ::munmap(m_readOnly, platform::SharedMemoryBlock::kSize);
    }
}

bool BlockView::Open(const std::string& name) {
    if (IsOpen()) {
        return true;
    }
    switch (m_access) {
        case BlockAccess::None:
            return false;
        case BlockAccess::Write:
            return m_writable.Open(name);
        case BlockAccess::Read:
            break;
    }
    const std::string objectName = platform::SharedMemoryObjectName(name);
    if (objectName.empty()) {
        return false;
    }
    const int fd = ::shm_open(objectName.c_str(), O_RDONLY, 0);
    if (fd < 0) {
        return false;
    }
    // Mapping past the end of a short object would fault on the first read.
    struct stat info {};
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        info.st_size >= static_cast<off_t>(platform::SharedMemoryBlock::kSize);
    void* address =
        usable ? ::mmap(nullptr, platform::SharedMemoryBlock::kSize, PROT_READ, MAP_SHARED, fd, 0)
               : MAP_FAILED;
    ::close(fd);
    if (address == MAP_FAILED) {
        return false;
    }
    m_readOnly = static_cast<std::uint32_t*>(address);
    return true;
}

bool BlockView::IsOpen() const {
    return m_readOnly != nullptr || m_writable.IsOpen();
}

std::optional<std::vector<std::uint32_t>> BlockView::ReadWords() const {
    if (!IsOpen()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> words;
    for (std::size_t index = 0; index < platform::SharedMemoryBlock::kWordCount; ++index) {
        if (m_readOnly != nullptr) {
            // The editor writes whole words while we read: read them whole as well.
            words.push_back(std::atomic_ref<std::uint32_t>(m_readOnly[index]).load());
        } else {
            words.push_back(m_writable.ReadWord(index).value_or(0));
        }
    }
    return words;
}

}  // namespace companion
