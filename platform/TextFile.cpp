#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

TextFile::TextFile(TextFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_writable(other.m_writable),
      m_failed(other.m_failed),
      m_readError(other.m_readError),
      m_atEnd(other.m_atEnd),
      m_readBuffer(std::move(other.m_readBuffer)),
      m_readRoom(std::exchange(other.m_readRoom, 0)),
      m_readPos(std::exchange(other.m_readPos, 0)),
      m_readEnd(std::exchange(other.m_readEnd, 0)),
      m_writeBuffer(std::move(other.m_writeBuffer)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_writable = other.m_writable;
        m_failed = other.m_failed;
        m_readError = other.m_readError;
        m_atEnd = other.m_atEnd;
        m_readBuffer = std::move(other.m_readBuffer);
        m_readRoom = std::exchange(other.m_readRoom, 0);
        m_readPos = std::exchange(other.m_readPos, 0);
        m_readEnd = std::exchange(other.m_readEnd, 0);
        m_writeBuffer = std::move(other.m_writeBuffer);
    }
    return *this;
}

TextFile::~TextFile() {
    Close();
}

bool TextFile::Open(const std::string& path, Mode mode) {
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read:
            flags |= O_RDONLY;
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
    return Adopt(fd);
}

bool TextFile::Adopt(int fd) {
    Close();
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_writable = (flags & O_ACCMODE) != O_RDONLY;
    m_failed = false;
    m_readError = false;
    m_atEnd = false;
    m_readPos = 0;
    m_readEnd = 0;
    m_writeBuffer.clear();
    return true;
}

bool TextFile::FillBuffer() {
    if (m_atEnd) {
        return false;
    }
    // What is left of the buffer moves to its front, so the buffer only grows for a long line.
    // Its room is kept from fill to fill: only bytes read are ever looked at.
    const std::size_t kept = m_readEnd - m_readPos;
    if (kept > 0 && m_readPos > 0) {
        std::memmove(m_readBuffer.get(), m_readBuffer.get() + m_readPos, kept);
    }
    m_readPos = 0;
    m_readEnd = kept;
    // Made once per file without zeroing it, and doubled only while a line fills half of it.
    if (m_readRoom == 0 || kept * 2 > m_readRoom) {
        const std::size_t room = std::max(kReadBlock, 2 * m_readRoom);
        auto grown = std::make_unique_for_overwrite<char[]>(room);
        if (kept > 0) {
            std::memcpy(grown.get(), m_readBuffer.get(), kept);
        }
        m_readBuffer = std::move(grown);
        m_readRoom = room;
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, m_readBuffer.get() + kept, m_readRoom - kept);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            m_atEnd = true;
            m_readError = m_readError || got < 0;
            return false;
        }
        m_readEnd = kept + static_cast<std::size_t>(got);
        return true;
    }
}

bool TextFile::ReadLineView(std::string_view& line) {
    line = {};
    if (m_fd < 0 || !FlushWrites()) {
        return false;
    }
    // How much of the line read so far is known to hold no line end.
    std::size_t searched = 0;
    for (;;) {
        const std::string_view rest(m_readBuffer.get() + m_readPos, m_readEnd - m_readPos);
        std::size_t length = 0;
        std::size_t consumed = 0;
        if (SplitFirstLine(rest, m_atEnd, length, consumed, searched)) {
            if (consumed == 0) {
                return false;  // the end of the file
            }
            line = rest.substr(0, length);
            m_readPos += consumed;
            return true;
        }
        // A CR at the end may still be followed by an LF: it is looked at again.
        searched = rest.empty() || rest.back() != '\r' ? rest.size() : rest.size() - 1;
        if (!FillBuffer() && m_readError) {
            return false;
        }
    }
}

bool TextFile::ReadRest(std::string& bytes) {
    if (m_fd < 0 || !FlushWrites()) {
        return false;
    }
    while (FillBuffer()) {
    }
    if (m_readError) {
        return false;
    }
    bytes.append(m_readBuffer.get() + m_readPos, m_readEnd - m_readPos);
    m_readPos = m_readEnd;
    return true;
}

void TextFile::StopReading() {
    // The file's position is past what was read ahead; writing goes on where reading stopped.
    const std::size_t ahead = m_readEnd - m_readPos;
    if (ahead > 0) {
        ::lseek(m_fd, -static_cast<off_t>(ahead), SEEK_CUR);
    }
    m_readPos = 0;
    m_readEnd = 0;
    m_atEnd = false;
}

bool TextFile::FlushWrites() {
    if (m_writeBuffer.empty()) {
        return !m_failed;
    }
    if (!WriteAll(m_fd, m_writeBuffer)) {
        m_failed = true;
    }
    m_writeBuffer.clear();
    return !m_failed;
}

bool TextFile::WriteLine(std::string_view line) {
    if (m_fd < 0 || m_failed || !m_writable) {
        m_failed = m_fd >= 0;
        return false;
    }
    if (m_readEnd > 0 || m_atEnd) {
        StopReading();
    }
    m_writeBuffer += line;
    m_writeBuffer += "\r\n";
    return m_writeBuffer.size() < kWriteBlock || FlushWrites();
}

bool TextFile::Close() {
    if (m_fd < 0) {
        return true;
    }
    const bool flushed = FlushWrites();
    const bool closed = ::close(std::exchange(m_fd, -1)) == 0 || errno == EINTR;
    m_readPos = 0;
    m_readEnd = 0;
    return flushed && closed;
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
