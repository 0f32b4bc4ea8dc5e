#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QStringDecoder>

// Whether a text file that another program wrote holds UTF-8 or bytes of the process code page.
// A byte-order mark decides at once. Without one, bytes that are not valid UTF-8 are the code
// page's, and valid UTF-8 is asked of the system's charset detector, the code page winning
// whenever the detector is not sure. In a double-byte code page one more rule comes first: the
// detector calls half-width katakana pairs (0xD0 0xB7 is also a Cyrillic letter in UTF-8) UTF-8
// with full confidence, while the code page's own text in UTF-8 takes three bytes a character; so
// a file whose only non-ASCII bytes form two-byte UTF-8 sequences is read in the code page.
namespace platform {

enum class TextEncoding {
    CodePage,  // bytes of the code page, read as they are
    Utf8,      // to be converted to the code page
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether any byte is 0x80 or above.
bool HasNonAscii(std::string_view bytes);

// The text without a UTF-8 sequence that a cut left incomplete at its end.
std::string_view WholeUtf8(std::string_view text);

// The detector's best guess for a sample of bytes: a charset name as the detector spells it
// ("UTF-8", "Shift_JIS", "ISO-8859-1", ...) and its confidence from 0 to 100. Empty when the
// detector has no answer.
struct CharsetGuess {
    std::string name;
    int confidence = 0;
};
std::optional<CharsetGuess> GuessCharset(std::string_view sample);

// The file fed in order, in pieces of any size; then Decide. Memory stays within a small sample,
// whatever the file's size.
class TextEncodingSurvey {
public:
    explicit TextEncodingSurvey(std::uint32_t codePage);

    void Feed(std::string_view bytes);
    // After the last piece.
    TextEncoding Decide();
    // True once the first bytes fed were the UTF-8 byte-order mark.
    bool HasByteOrderMark() const { return m_byteOrderMark; }

private:
    void KeepSample(std::string_view bytes, bool nonAscii);
    void EndSampleLine();

    std::uint32_t m_codePage;
    std::string m_start;  // the first bytes, until the mark is decided
    bool m_byteOrderMark = false;
    bool m_nonAscii = false;
    bool m_longSequence = false;  // a lead byte of three or four bytes
    QStringDecoder m_utf8;
    QString m_scratch;
    // Lines that hold non-ASCII bytes, for the detector.
    std::string m_sample;
    std::string m_line;
    bool m_lineNonAscii = false;
};

}  // namespace platform
