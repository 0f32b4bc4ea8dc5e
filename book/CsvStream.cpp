#include "book/CsvStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QByteArray>
#include <QString>

#include "platform/ProcessLocale.h"
#include "platform/TextEncoding.h"

namespace book::csv {
namespace {

// Large enough that a piece costs little per byte, small enough to stay in the cache.
constexpr std::size_t kPieceBytes = 256 * 1024;

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The first bytes of the source, for its byte-order mark; the source is left anywhere.
std::string FirstBytes(CsvSource& source, std::size_t count) {
    std::string first;
    std::string_view piece;
    while (first.size() < count && source.Next(piece)) {
        first.append(piece.substr(0, count - first.size()));
    }
    return first;
}

}  // namespace

CsvSource::~CsvSource() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CsvSource::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        m_status = {.fault = CsvFault::CannotOpen, .error = errno};
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_status = {.fault = CsvFault::NotRegularFile, .error = S_ISDIR(info.st_mode) ? EISDIR : 0};
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_buffer.resize(kPieceBytes);
    return true;
}

bool CsvSource::Open(CsvBytes bytes) {
    m_memory = bytes.bytes;
    m_memoryPiece = std::max<std::size_t>(bytes.pieceBytes, 1);
    m_size = bytes.bytes.size();
    return true;
}

bool CsvSource::Next(std::string_view& piece) {
    if (m_fd < 0) {
        if (m_done >= m_memory.size()) {
            return false;
        }
        piece = m_memory.substr(static_cast<std::size_t>(m_done), m_memoryPiece);
        m_done += piece.size();
        return true;
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got > 0) {
            piece = std::string_view(m_buffer.data(), static_cast<std::size_t>(got));
            m_done += static_cast<std::uint64_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            m_status = {.fault = CsvFault::ReadFailed, .error = errno};
        }
        return false;
    }
}

bool CsvSource::Seek(std::uint64_t offset) {
    if (m_fd >= 0 && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        m_status = {.fault = CsvFault::ReadFailed, .error = errno};
        return false;
    }
    m_done = offset;
    return true;
}

CsvEncoding SurveyEncoding(CsvSource& source) {
    const std::string first = FirstBytes(source, platform::kUtf8ByteOrderMark.size());
    if (first.starts_with(kUtf16LeMark) || first.starts_with(kUtf16BeMark)) {
        return CsvEncoding::Utf16;
    }
    if (first.starts_with(platform::kUtf8ByteOrderMark)) {
        return CsvEncoding::Utf8;
    }
    if (!source.Status().Ok() || !source.Seek(0)) {
        return CsvEncoding::CodePage;
    }
    platform::TextEncodingSurvey survey(platform::CodePage());
    std::string_view piece;
    while (source.Next(piece)) {
        survey.Feed(piece);
    }
    return survey.Decide() == platform::TextEncoding::Utf8 ? CsvEncoding::Utf8
                                                           : CsvEncoding::CodePage;
}

bool CsvStream::Start(CsvEncoding encoding) {
    const std::string first = FirstBytes(m_source, 64);
    if (!m_source.Status().Ok()) {
        return false;
    }
    const auto starts = [&first](std::string_view mark) { return first.starts_with(mark); };
    m_utf8 = encoding != CsvEncoding::CodePage;
    m_utf16 = encoding == CsvEncoding::Utf16;
    if (encoding == CsvEncoding::Utf8 && starts(platform::kUtf8ByteOrderMark)) {
        m_start = platform::kUtf8ByteOrderMark.size();
    } else if (m_utf16 && (starts(kUtf16LeMark) || starts(kUtf16BeMark))) {
        m_start = kUtf16LeMark.size();
        m_bigEndian = starts(kUtf16BeMark);
    } else if (m_utf16) {
        // No mark: the order whose high bytes are the zeros of ASCII text.
        std::size_t evenZeros = 0;
        std::size_t oddZeros = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i] == '\0') {
                ++(i % 2 == 0 ? evenZeros : oddZeros);
            }
        }
        m_bigEndian = evenZeros > oddZeros;
    }
    return Rewind(0);
}

bool CsvStream::Next(std::string_view& piece) {
    for (;;) {
        std::string_view raw;
        if (!m_source.Next(raw)) {
            if (!m_utf16 || m_flushed || !m_source.Status().Ok()) {
                return false;
            }
            m_flushed = true;
            // A byte left alone at the end is no character.
            const bool odd = (m_source.Done() - m_start) % 2 != 0;
            return odd && Hand(piece, Decode({}, true));
        }
        if (Hand(piece, m_utf16 ? Decode(raw, false) : raw)) {
            return true;
        }
    }
}

bool CsvStream::Rewind(std::uint64_t offset) {
    m_flushed = false;
    if (!m_utf16) {
        m_skip = 0;
        return m_source.Seek(m_start + offset);
    }
    // A UTF-16 file is decoded again from its start, up to where it was.
    m_decoder = QStringDecoder(m_bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    m_skip = offset;
    return m_source.Seek(m_start);
}

std::string_view CsvStream::Decode(std::string_view raw, bool oddEnd) {
    QString text = m_decoder.decode(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())));
    if (oddEnd) {
        text += QChar::ReplacementCharacter;
    }
    const QByteArray utf8 = text.toUtf8();
    m_decoded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return m_decoded;
}

bool CsvStream::Hand(std::string_view& piece, std::string_view bytes) {
    const auto skipped = static_cast<std::size_t>(std::min<std::uint64_t>(m_skip, bytes.size()));
    m_skip -= skipped;
    bytes.remove_prefix(skipped);
    if (bytes.empty()) {
        return false;
    }
    piece = bytes;
    return true;
}

}  // namespace book::csv
