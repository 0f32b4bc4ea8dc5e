#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/LineSource.h"

// A text file read and written line by line as raw code-page bytes. Lines are split as
// LineSource says (CR LF, LF or a lone CR) and written with CR LF. Every operation reports by its
// result.
namespace platform {

class TextFile : public LineSource {
public:
    enum class Mode {
        Read,               // read only; the file must exist
        ReadWriteExisting,  // read and write; the file must exist
        ReadWriteCreate,    // read and write; created when missing, contents kept
        CreateOrEmpty,      // read and write; created when missing, emptied when present
    };

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    ~TextFile() override;

    bool Open(const std::string& path, Mode mode);
    // Takes over a descriptor opened elsewhere (with checks of the caller's own); it is closed
    // here, also when it is refused for not being a regular file.
    bool Adopt(int fd);
    bool IsOpen() const { return m_fd >= 0; }

    bool ReadLineView(std::string_view& line) override;
    bool HadReadError() const override { return m_readError; }
    // Appends every byte not yet read to `bytes`, as it is; false on a read error.
    bool ReadRest(std::string& bytes);
    bool WriteLine(std::string_view line);
    // Writes what is pending and closes; false when a write could not reach the file.
    bool Close();

private:
    bool FillBuffer();
    bool FlushWrites();
    void StopReading();

    int m_fd = -1;
    bool m_writable = false;
    bool m_failed = false;
    bool m_readError = false;
    bool m_atEnd = false;
    // Bytes read ahead, from m_readPos to m_readEnd of m_readRoom; bytes written but not yet
    // handed to the file.
    std::unique_ptr<char[]> m_readBuffer;
    std::size_t m_readRoom = 0;
    std::size_t m_readPos = 0;
    std::size_t m_readEnd = 0;
    std::string m_writeBuffer;
};

// True when the file can be opened for writing without creating it.
bool IsWritableExistingFile(const std::string& path);
// True when the file can be opened for reading.
bool IsReadableFile(const std::string& path);

}  // namespace platform
