#include "book/CsvFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <QString>

#include "book/FieldReader.h"
#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"
#include "validate/CInputCheck.h"

namespace book {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxAddressBytes = 64;
// Progress is told about once per this many bytes.
constexpr std::uint64_t kProgressStep = 1 << 20;

// The file read line by line: up to LF, one CR before it dropped, the last line with or without a
// line end (a lone CR ends no line here, unlike in the book's files). Only a regular file opens:
// a FIFO or a folder named *.csv must not stall or fail the reading halfway.
class CsvInput {
public:
    CsvInput() = default;
    CsvInput(const CsvInput&) = delete;
    CsvInput& operator=(const CsvInput&) = delete;
    ~CsvInput() {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
        std::free(m_buffer);
    }

    bool Open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_file = ::fdopen(fd, "rb");
        if (m_file == nullptr) {
            ::close(fd);
            return false;
        }
        m_size = static_cast<std::uint64_t>(info.st_size);
        return true;
    }

    // The next line without its line end; false at the end of the file or on a read error.
    bool ReadLine(std::string_view& line) {
        const ssize_t got = ::getline(&m_buffer, &m_capacity, m_file);
        if (got <= 0) {
            return false;
        }
        m_done += static_cast<std::uint64_t>(got);
        std::size_t length = static_cast<std::size_t>(got);
        if (m_buffer[length - 1] == '\n') {
            --length;
            if (length > 0 && m_buffer[length - 1] == '\r') {
                --length;
            }
        }
        line = std::string_view(m_buffer, length);
        return true;
    }

    // Raw bytes from the current position; 0 at the end or on an error.
    std::size_t Read(char* data, std::size_t size) { return std::fread(data, 1, size, m_file); }
    bool Rewind() {
        m_done = 0;
        return std::fseek(m_file, 0, SEEK_SET) == 0;
    }

    std::uint64_t Done() const { return m_done; }
    std::uint64_t Size() const { return m_size; }

private:
    std::FILE* m_file = nullptr;
    char* m_buffer = nullptr;
    std::size_t m_capacity = 0;
    std::uint64_t m_done = 0;
    std::uint64_t m_size = 0;
};

// A strict UTF-8 check fed in pieces: no overlong forms, no surrogates, nothing past U+10FFFF.
class Utf8Check {
public:
    void Feed(const unsigned char* data, std::size_t size) {
        std::size_t i = 0;
        while (i < size && m_valid) {
            if (m_pending == 0) {
                // Runs of ASCII go eight bytes at a time.
                while (i + 8 <= size) {
                    std::uint64_t word = 0;
                    std::memcpy(&word, data + i, 8);
                    if ((word & 0x8080808080808080ULL) != 0) {
                        break;
                    }
                    i += 8;
                }
                if (i >= size) {
                    break;
                }
                const unsigned char byte = data[i++];
                if (byte < 0x80) {
                    continue;
                }
                m_nonAscii = true;
                if (byte >= 0xC2 && byte <= 0xDF) {
                    Expect(1, 0x80, 0xBF);
                } else if (byte >= 0xE0 && byte <= 0xEF) {
                    Expect(2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF);
                } else if (byte >= 0xF0 && byte <= 0xF4) {
                    Expect(3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF);
                } else {
                    m_valid = false;
                }
                continue;
            }
            const unsigned char byte = data[i++];
            if (byte < m_low || byte > m_high) {
                m_valid = false;
                break;
            }
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
        }
    }

    bool HasFailed() const { return !m_valid; }
    // Valid UTF-8 with at least one character beyond ASCII, ending on a character boundary.
    bool IsUtf8Text() const { return m_valid && m_pending == 0 && m_nonAscii; }

private:
    void Expect(int count, unsigned char low, unsigned char high) {
        m_pending = count;
        m_low = low;
        m_high = high;
    }

    bool m_valid = true;
    bool m_nonAscii = false;
    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

// How the file's bytes are read, and how many line ends (LF) it holds; 0 for a file with a
// byte-order mark, which is decided at its first bytes.
struct Survey {
    CsvEncoding encoding = CsvEncoding::CodePage;
    std::uint64_t lineEnds = 0;
};

Survey SurveyOpen(CsvInput& input) {
    static constexpr std::size_t kChunk = 256 * 1024;
    std::vector<char> chunk(kChunk);
    Utf8Check check;
    Survey survey;
    bool first = true;
    bool checking = true;
    for (;;) {
        const std::size_t got = input.Read(chunk.data(), chunk.size());
        if (got == 0) {
            break;
        }
        if (first && std::string_view(chunk.data(), got).starts_with(kUtf8Mark)) {
            input.Rewind();
            survey.encoding = CsvEncoding::Utf8;
            return survey;
        }
        first = false;
        survey.lineEnds +=
            static_cast<std::uint64_t>(std::count(chunk.data(), chunk.data() + got, '\n'));
        if (checking) {
            check.Feed(reinterpret_cast<const unsigned char*>(chunk.data()), got);
            // Code-page bytes: the rest cannot change that; only the lines are still counted.
            checking = !check.HasFailed();
        }
    }
    input.Rewind();
    survey.encoding = check.IsUtf8Text() ? CsvEncoding::Utf8 : CsvEncoding::CodePage;
    return survey;
}

bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// UTF-8 text in the code page. A character the code page cannot hold becomes '?', and
// `unconvertible` is set.
std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage, bool& unconvertible) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (std::optional<std::string> bytes = platform::EncodeCodePage(text, codePage)) {
        return std::move(*bytes);
    }
    unconvertible = true;
    std::string out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::optional<std::string> one =
            platform::EncodeCodePage(text.mid(i, units), codePage);
        out += one ? *one : std::string("?");
        i += units;
    }
    return out;
}

// The line's text as the code page holds it.
class LineText {
public:
    LineText(CsvEncoding encoding, std::uint32_t codePage)
        : m_utf8(encoding == CsvEncoding::Utf8), m_codePage(codePage) {}

    // The field in the code page; `unconvertible` set when a character had no place in it.
    std::string_view Field(std::string_view raw, bool& unconvertible) {
        unconvertible = false;
        if (!m_utf8 || !HasNonAscii(raw)) {
            return raw;
        }
        m_converted = Utf8ToCodePage(raw, m_codePage, unconvertible);
        return m_converted;
    }

private:
    bool m_utf8;
    std::uint32_t m_codePage;
    std::string m_converted;
};

struct Targets {
    bool name = false;
    bool address = false;
    bool comment = false;
    bool name2 = false;

    bool Any() const { return name || address || comment || name2; }
};

// Scores one data line into `entry`; false when every chosen column is empty.
bool ScoreLine(std::string_view line, const CsvColumns& columns, bool japanese, LineText& text,
               const CInputCheck& check, AddressEntry& entry) {
    entry = AddressEntry{};
    bool hasData = false;
    std::int32_t position = 0;
    const std::int32_t name2Column = japanese ? columns.name2Column : -1;
    const std::int32_t last =
        std::max({columns.nameColumn, columns.addressColumn, columns.commentColumn, name2Column});
    std::size_t start = 0;
    while (position <= last) {
        const std::size_t comma = line.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        const Targets targets{position == columns.nameColumn, position == columns.addressColumn,
                              position == columns.commentColumn, position == name2Column};
        if (targets.Any()) {
            bool unconvertible = false;
            const std::string_view raw = text.Field(line.substr(start, end - start), unconvertible);
            // Only a text with the lead byte of a full-width space has anything to normalise.
            std::string normalized;
            std::string_view field = raw;
            if (raw.find('\x81') != std::string_view::npos) {
                normalized = check.NormalizeSpaces(raw);
                field = normalized;
            }
            field = TrimSpaces(field);
            if (!field.empty()) {
                hasData = true;
                if (unconvertible) {
                    entry.checkLevel += kGraveFault;
                }
                if (targets.name) {
                    entry.name = field;
                    if (check.IsValidDisplayName(field) == 0) {
                        entry.checkLevel += kGraveFault;
                    }
                    if (field.size() > kMaxNameBytes) {
                        entry.checkLevel += kMinorFault;
                    }
                }
                if (targets.address) {
                    entry.address = field;
                    if (check.IsValidMailChars(field) == 0 || field.size() > kMaxAddressBytes) {
                        entry.checkLevel += kGraveFault;
                    }
                }
                if (targets.comment) {
                    entry.comment = field;
                }
                if (targets.name2) {
                    entry.name2 = field;
                    if (field.size() > kMaxNameBytes) {
                        entry.checkLevel += kMinorFault;
                    }
                }
            }
        }
        ++position;
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (entry.name.empty()) {
        entry.checkLevel += kMinorFault;
    }
    if (entry.address.empty()) {
        entry.checkLevel += kGraveFault;
    }
    return hasData;
}

}  // namespace

int CountCsvColumns(const std::string& path) {
    CsvInput input;
    std::string_view line;
    if (!input.Open(path) || !input.ReadLine(line)) {
        return 0;
    }
    const auto commas = std::count(line.begin(), line.end(), ',');
    return static_cast<int>(std::min<std::ptrdiff_t>(commas, 0x7FFFFFFE)) + 1;
}

std::vector<std::string> ReadCsvColumnNames(const std::string& path,
                                            std::string_view unnamedLabel) {
    CsvInput input;
    if (!input.Open(path)) {
        return {};
    }
    const CsvEncoding encoding = SurveyOpen(input).encoding;
    std::string_view line;
    if (!input.ReadLine(line)) {
        return {};
    }
    if (encoding == CsvEncoding::Utf8 && line.starts_with(kUtf8Mark)) {
        line.remove_prefix(kUtf8Mark.size());
    }
    LineText text(encoding, platform::CodePage());
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        bool unconvertible = false;
        const std::string_view title = text.Field(line.substr(start, end - start), unconvertible);
        if (title.empty()) {
            names.push_back("(" + std::string(unnamedLabel) + " " + std::to_string(names.size()) +
                            ")");
        } else {
            names.push_back("\"" + std::string(title) + "\"");
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return names;
}

int CountCsvLines(const std::string& path) {
    CsvInput input;
    if (!input.Open(path)) {
        return 0;
    }
    std::vector<char> chunk(256 * 1024);
    std::uint64_t lines = 0;
    char lastByte = '\n';
    for (;;) {
        const std::size_t got = input.Read(chunk.data(), chunk.size());
        if (got == 0) {
            break;
        }
        lines += static_cast<std::uint64_t>(
            std::count(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got), '\n'));
        lastByte = chunk[got - 1];
    }
    if (lastByte != '\n') {
        ++lines;  // a last line without a line end
    }
    return static_cast<int>(std::min<std::uint64_t>(lines, 0x7FFFFFFE)) + 1;
}

std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvColumns& columns,
                                      Edition edition, const CsvProgress& progress,
                                      bool* cancelled) {
    if (cancelled != nullptr) {
        *cancelled = false;
    }
    std::vector<AddressEntry> rows;
    CsvInput input;
    if (!input.Open(path)) {
        return rows;
    }
    const Survey survey = SurveyOpen(input);
    LineText text(survey.encoding, platform::CodePage());
    std::string_view line;
    if (!input.ReadLine(line)) {
        return rows;  // the titles
    }
    // Room for every data line at once: a file of a million lines is not moved twenty times.
    if (survey.lineEnds > 0) {
        rows.reserve(static_cast<std::size_t>(survey.lineEnds));
    }
    const bool japanese = edition == Edition::Japanese;
    const CInputCheck check(japanese ? platform::kLanguageJapanese : platform::kLanguageEnglish);
    std::uint64_t nextReport = kProgressStep;
    AddressEntry entry;
    while (input.ReadLine(line)) {
        if (ScoreLine(line, columns, japanese, text, check, entry)) {
            rows.push_back(std::move(entry));
        }
        if (progress && input.Done() >= nextReport) {
            nextReport = input.Done() + kProgressStep;
            if (!progress(input.Done(), input.Size())) {
                if (cancelled != nullptr) {
                    *cancelled = true;
                }
                break;
            }
        }
    }
    return rows;
}

}  // namespace book
