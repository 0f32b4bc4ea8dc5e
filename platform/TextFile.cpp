#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <utility>

namespace platform {

TextFile::TextFile(TextFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)),
      m_writing(other.m_writing),
      m_failed(other.m_failed),
      m_readError(other.m_readError),
      m_buffer(std::exchange(other.m_buffer, nullptr)),
      m_bufferSize(std::exchange(other.m_bufferSize, 0)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_file = std::exchange(other.m_file, nullptr);
        m_writing = other.m_writing;
        m_failed = other.m_failed;
        m_readError = other.m_readError;
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_bufferSize, other.m_bufferSize);
    }
    return *this;
}

TextFile::~TextFile() {
    Close();
    std::free(m_buffer);
}

bool TextFile::Open(const std::string& path, Mode mode) {
    Close();
    int flags = O_CLOEXEC;
    const char* streamMode = "r+b";
    switch (mode) {
        case Mode::Read:
            flags |= O_RDONLY;
            streamMode = "rb";
            break;
        case Mode::ReadWriteExisting:
            flags |= O_RDWR;
            break;
        case Mode::ReadWriteCreate:
            flags |= O_RDWR | O_CREAT;
            break;
        case Mode::CreateOrEmpty:
            flags |= O_RDWR | O_CREAT | O_TRUNC;
            break;
    }
    // Non-blocking so that a FIFO cannot stall the open; only regular files are text files.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0664);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file = ::fdopen(fd, streamMode);
    if (m_file == nullptr) {
        ::close(fd);
        return false;
    }
    m_writing = false;
    m_failed = false;
    m_readError = false;
    return true;
}

void TextFile::SwitchTo(bool writing) {
    // A stream open for update needs a positioning call between reading and writing.
    if (m_writing != writing) {
        std::fseek(m_file, 0, SEEK_CUR);
        m_writing = writing;
    }
}

bool TextFile::ReadLine(std::string& line) {
    line.clear();
    if (m_file == nullptr) {
        return false;
    }
    SwitchTo(false);
    const ssize_t got = ::getline(&m_buffer, &m_bufferSize, m_file);
    if (got <= 0) {
        m_readError = m_readError || std::ferror(m_file) != 0;
        return false;
    }
    std::size_t len = static_cast<std::size_t>(got);
    // The last line of a file need not end with a line end.
    if (m_buffer[len - 1] == '\n') {
        --len;
        if (len > 0 && m_buffer[len - 1] == '\r') {
            --len;
        }
    }
    line.assign(m_buffer, len);
    return true;
}

bool TextFile::WriteLine(std::string_view line) {
    if (m_file == nullptr || m_failed) {
        return false;
    }
    SwitchTo(true);
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() ||
        std::fwrite("\r\n", 1, 2, m_file) != 2) {
        m_failed = true;
        return false;
    }
    return true;
}

bool TextFile::Close() {
    if (m_file == nullptr) {
        return true;
    }
    const bool flushed = std::fflush(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return flushed && closed && !m_failed;
}

bool IsWritableExistingFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool IsReadableFile(const std::string& path) {
    TextFile file;
    return file.Open(path, TextFile::Mode::Read);
}

}  // namespace platform
