#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// A small named block of memory shared with other programs of the computer: a POSIX shared memory
// object "/<prefix><name>" of 32 bytes, read as eight 32-bit words in the machine's byte order.
// The prefix is empty unless BREVIA_SHM_PREFIX or SetSharedMemoryPrefix says otherwise, so that
// tests never meet the real block.
//
// The object is made with mode 0644: other users may read what the program shares, never write
// it. An existing object is used only when it is a regular object of this user or of root, at
// least 32 bytes long and writable by its owner alone. One of another user is replaced by a fresh
// one when the system lets us remove it, and refused otherwise (Problem() says why). The words
// are read and written with pread and pwrite, never through a mapping, so an object shrunk under
// us can fail a write but never crash the program. Close leaves the object in place; Remove, at
// the end of the program, takes it away, as the last handle of a mapping would.
namespace platform {

class SharedMemoryBlock {
public:
    static constexpr std::size_t kSize = 32;
    static constexpr std::size_t kWordCount = kSize / sizeof(std::uint32_t);

    SharedMemoryBlock() = default;
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;
    ~SharedMemoryBlock();

    // Creates the block (all words 0) or opens the existing one for writing.
    bool Open(const std::string& name);
    bool IsOpen() const { return m_fd >= 0; }
    // Why the last Open failed, for the operator's terminal; empty when it did not, or when the
    // name alone was unusable.
    const std::string& Problem() const { return m_problem; }

    // Words 0 to 7; false or nothing for another index or a closed block.
    bool WriteWord(std::size_t index, std::uint32_t value);
    std::optional<std::uint32_t> ReadWord(std::size_t index) const;
    // Sets `count` words from `first` to 0; false, with nothing changed, when any is out of range.
    bool ZeroWords(std::size_t first, std::size_t count);

    void Close();
    // Removes the object, when it is still the one opened, and closes it.
    void Remove();

private:
    int m_fd = -1;
    std::string m_objectName;
    std::string m_problem;
};

// The object's name as given to shm_open; empty when the name or the prefix holds a '/'.
std::string SharedMemoryObjectName(const std::string& name);

// Overrides BREVIA_SHM_PREFIX (tests); nullopt returns to it.
void SetSharedMemoryPrefix(std::optional<std::string> prefix);

// Removes the named object, whoever made it (tests). True when it was removed.
bool RemoveSharedMemoryBlock(const std::string& name);

}  // namespace platform
