#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

// The one place where the tool's UTF-8 (command line, output) meets the book's code-page bytes.
namespace cli {

// A UTF-8 argument as bytes of the code page. Nothing, with `error` naming the first character
// that cannot be written, when the argument is not valid UTF-8 or the code page lacks a character.
std::optional<std::string> ArgumentToCodePage(std::string_view utf8, std::uint32_t codePage,
                                              std::string& error);

// Raw bytes written as hex digits, two per byte, blanks allowed between bytes ("8140", "81 40").
std::optional<std::string> ParseHexBytes(std::string_view hex, std::string& error);

// Text as UTF-8 bytes for output.
std::string ToUtf8(const QString& text);

// Decodes book text for output. Bytes that do not decode become U+FFFD; the decoder remembers
// where that happened so that one warning can say so, without repeating any of the text (a field
// may be a password).
class DisplayDecoder {
public:
    explicit DisplayDecoder(std::uint32_t codePage);

    // `where` names the field for the warning ("name of entry 7"), never its contents.
    QString Decode(std::string_view bytes, const std::string& where);
    // The same text as UTF-8 in `utf8`; where() gives the field's name, and is asked only when
    // a byte does not decode.
    template <typename Where>
    void DecodeUtf8(std::string_view bytes, std::string& utf8, Where&& where) {
        if (!DecodeByCharacter(bytes, utf8)) {
            utf8 = ToUtf8(Decode(bytes, where()));
        }
    }

    bool HadInvalidBytes() const { return m_invalidFields > 0; }
    // One line, without the line end.
    std::string Warning() const;

private:
    // The text from the decodings of its characters, each looked up once: false, with `utf8`
    // undefined, when a character does not decode to exactly one character on its own, and the
    // text must be decoded whole.
    bool DecodeByCharacter(std::string_view bytes, std::string& utf8);
    std::uint32_t DecodingOf(std::string_view character);
    std::uint32_t SingleAt(unsigned char byte);
    bool AsciiIsItself();

    std::uint32_t m_codePage;
    int m_invalidFields = 0;
    std::string m_firstInvalid;
    bool m_doubleByte = false;
    // Per byte, and per pair of bytes when one is met, its decoding: 0 not yet looked up, else
    // kDecoded with the length and bytes of its UTF-8, kNotAlone, or for a pair kTwoCharacters.
    std::array<std::uint32_t, 256> m_single{};
    std::vector<std::uint32_t> m_double;
    int m_asciiIsItself = -1;
};

}  // namespace cli
