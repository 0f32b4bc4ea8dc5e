#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SharedMemoryBlock.h"

// The companion's view of the editor's shared memory block. The real companion may run under
// an account of its own and then reads the block only, so a read-only view is mapped without
// write access; a read-write view creates the block when the companion starts first.
namespace companion {

enum class BlockAccess { None, Read, Write };

class BlockView {
public:
    explicit BlockView(BlockAccess access) : m_access(access) {}
    BlockView(const BlockView&) = delete;
    BlockView& operator=(const BlockView&) = delete;
    ~BlockView();

    // Maps the named block; a missing block is looked for again on the next call.
    bool Open(const std::string& name);
    bool IsOpen() const;
    // The eight words, or nothing while the block is not open.
    std::optional<std::vector<std::uint32_t>> ReadWords() const;

private:
    BlockAccess m_access;
    platform::SharedMemoryBlock m_writable;
    std::uint32_t* m_readOnly = nullptr;
};

}  // namespace companion
