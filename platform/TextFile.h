#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A text file read and written line by line as raw code-page bytes. Lines are read up to LF, with
// one CR before it dropped, and written with CR LF. Every operation reports by its result.
namespace platform {

class TextFile {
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
    ~TextFile();

    bool Open(const std::string& path, Mode mode);
    bool IsOpen() const { return m_file != nullptr; }

    // False at the end of the file or on a read error; HadReadError() tells the two apart.
    bool ReadLine(std::string& line);
    bool HadReadError() const { return m_readError; }
    bool WriteLine(std::string_view line);
    // Flushes and closes; false when a write could not reach the file.
    bool Close();

private:
    void SwitchTo(bool writing);

    std::FILE* m_file = nullptr;
    bool m_writing = false;
    bool m_failed = false;
    bool m_readError = false;
    char* m_buffer = nullptr;
    std::size_t m_bufferSize = 0;
};

// True when the file can be opened for writing without creating it.
bool IsWritableExistingFile(const std::string& path);
// True when the file can be opened for reading.
bool IsReadableFile(const std::string& path);

}  // namespace platform
