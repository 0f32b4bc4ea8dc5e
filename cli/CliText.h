#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

// The one place where the tool's UTF-8 (command line, output) meets the book's code-page bytes.
namespace cli {

// A UTF-8 argument as bytes of the code page. Nothing, with `error` naming the first character
// that cannot be written, when the argument is not valid UTF-8 or the code page lacks a character.
std::optional<std::string> ArgumentToCodePage(std::string_view utf8, std::uint32_t codePage,
                                              std::string& error);

// Raw bytes written as hex digits, two per byte, blanks allowed between bytes ("8140", "81 40").
std::optional<std::string> ParseHexBytes(std::string_view hex, std::string& error);

// Decodes book text for output. Bytes that do not decode become U+FFFD; the decoder remembers
// where that happened so that one warning can say so, without repeating any of the text (a field
// may be a password).
class DisplayDecoder {
public:
    explicit DisplayDecoder(std::uint32_t codePage) : m_codePage(codePage) {}

    // `where` names the field for the warning ("name of entry 7"), never its contents.
    QString Decode(std::string_view bytes, const std::string& where);

    bool HadInvalidBytes() const { return m_invalidFields > 0; }
    // One line, without the line end.
    std::string Warning() const;

private:
    std::uint32_t m_codePage;
    int m_invalidFields = 0;
    std::string m_firstInvalid;
};

// Text as UTF-8 bytes for output.
std::string ToUtf8(const QString& text);

}  // namespace cli
