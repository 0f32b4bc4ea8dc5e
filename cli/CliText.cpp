#include "cli/CliText.h"

#include <QByteArray>
#include <QStringDecoder>

#include "platform/CodePageText.h"
#include "platform/MultiByte.h"

namespace cli {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::string> ArgumentToCodePage(std::string_view utf8, std::uint32_t codePage,
                                              std::string& error) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text =
        decoder.decode(QByteArray::fromRawData(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (decoder.hasError()) {
        error = "the text is not valid UTF-8";
        return std::nullopt;
    }
    platform::ConversionError conversion;
    std::optional<std::string> bytes = platform::EncodeCodePage(text, codePage, &conversion);
    if (!bytes) {
        error = conversion.message;
    }
    return bytes;
}

std::optional<std::string> ParseHexBytes(std::string_view hex, std::string& error) {
    std::string bytes;
    std::size_t i = 0;
    while (i < hex.size()) {
        if (IsBlank(hex[i])) {
            ++i;
            continue;
        }
        const int high = HexDigit(hex[i]);
        const int low = i + 1 < hex.size() ? HexDigit(hex[i + 1]) : -1;
        if (high < 0 || low < 0) {
            error = "--hex needs pairs of hex digits, as in \"8140\" or \"81 40\"";
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

DisplayDecoder::DisplayDecoder(std::uint32_t codePage)
    : m_codePage(codePage), m_doubleByte(platform::IsDoubleByteCodePage(codePage)) {}

QString DisplayDecoder::Decode(std::string_view bytes, const std::string& where) {
    bool ok = true;
    QString text = platform::DecodeForDisplay(bytes, m_codePage, &ok);
    if (!ok) {
        if (m_invalidFields++ == 0) {
            m_firstInvalid = where;
        }
    }
    return text;
}

namespace {

constexpr std::uint32_t kDecoded = 1;
constexpr std::uint32_t kNotAlone = 2;
constexpr std::uint32_t kTwoCharacters = 3;  // a pair that is no double-byte character

}  // namespace

std::uint32_t DisplayDecoder::DecodingOf(std::string_view character) {
    bool ok = false;
    const QString text = platform::DecodeForDisplay(character, m_codePage, &ok);
    if (!ok || text.size() != 1 || text[0].isSurrogate()) {
        return kNotAlone;
    }
    const char16_t unit = text[0].unicode();
    std::uint32_t utf8 = 0;
    std::uint32_t length = 0;
    if (unit < 0x80) {
        utf8 = unit;
        length = 1;
    } else if (unit < 0x800) {
        utf8 = (0xC0u | (unit >> 6)) | ((0x80u | (unit & 0x3Fu)) << 8);
        length = 2;
    } else {
        utf8 = (0xE0u | (unit >> 12)) | ((0x80u | ((unit >> 6) & 0x3Fu)) << 8) |
               ((0x80u | (unit & 0x3Fu)) << 16);
        length = 3;
    }
    return kDecoded | (length << 2) | (utf8 << 8);
}

// Whether every ASCII byte is a character of its own that decodes to itself: then ASCII runs are
// copied as they are.
bool DisplayDecoder::AsciiIsItself() {
    if (m_asciiIsItself < 0) {
        std::string ascii(128, '\0');
        for (int c = 0; c < 128; ++c) {
            ascii[static_cast<std::size_t>(c)] = static_cast<char>(c);
        }
        bool ok = false;
        const QString text = platform::DecodeForDisplay(ascii, m_codePage, &ok);
        bool itself = ok && text.size() == 128;
        for (int c = 0; itself && c < 128; ++c) {
            itself = text[c].unicode() == c;
            for (int trail = 0; itself && m_doubleByte && trail < 256; ++trail) {
                itself = !platform::IsLegalDoubleByte(static_cast<std::uint16_t>(c << 8 | trail),
                                                      m_codePage);
            }
        }
        m_asciiIsItself = itself ? 1 : 0;
    }
    return m_asciiIsItself == 1;
}

std::uint32_t DisplayDecoder::SingleAt(unsigned char byte) {
    std::uint32_t& known = m_single[byte];
    if (known == 0) {
        const char text = static_cast<char>(byte);
        known = DecodingOf(std::string_view(&text, 1));
    }
    return known;
}

bool DisplayDecoder::DecodeByCharacter(std::string_view bytes, std::string& utf8) {
    utf8.clear();
    const bool asciiIsItself = AsciiIsItself();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80 && asciiIsItself) {
            std::size_t end = i + 1;
            while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) {
                ++end;
            }
            utf8.append(bytes.data() + i, end - i);
            i = end;
            continue;
        }
        std::uint32_t decoding = 0;
        std::size_t length = 1;
        if (m_doubleByte && i + 1 < bytes.size()) {
            // The pair's entry says whether it is one character at all, as CharLengthAt decides.
            if (m_double.empty()) {
                m_double.assign(1u << 16, 0);
            }
            const auto value =
                static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(bytes[i + 1]));
            std::uint32_t& known = m_double[value];
            if (known == 0) {
                known = platform::IsLegalDoubleByte(value, m_codePage)
                            ? DecodingOf(bytes.substr(i, 2))
                            : kTwoCharacters;
            }
            decoding = known;
            if (decoding == kTwoCharacters) {
                decoding = SingleAt(lead);
            } else {
                length = 2;
            }
        } else {
            decoding = SingleAt(lead);
        }
        if ((decoding & 3u) != kDecoded) {
            return false;
        }
        const std::uint32_t utf8Length = (decoding >> 2) & 3u;
        const char encoded[3] = {static_cast<char>(decoding >> 8),
                                 static_cast<char>(decoding >> 16),
                                 static_cast<char>(decoding >> 24)};
        utf8.append(encoded, utf8Length);
        i += length;
    }
    return true;
}

std::string DisplayDecoder::Warning() const {
    return "warning: " + std::to_string(m_invalidFields) +
           (m_invalidFields == 1 ? " field holds" : " fields hold") +
           " bytes not valid in code page " + std::to_string(m_codePage) +
           ", shown as U+FFFD (first: " + m_firstInvalid + ")";
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace cli
