#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

// Conversion between bytes of a Windows ANSI code page and Unicode, with the Windows tables of
// each code page (in 932, 0x5C is the backslash and 0x7E the tilde).
namespace platform {

// True when the code page can be converted on this system.
bool IsKnownCodePage(std::uint32_t codePage);

struct ConversionError {
    std::string message;
};

// Bytes to Unicode. Empty on failure, with `error` telling which byte did not decode.
std::optional<QString> DecodeCodePage(std::string_view bytes, std::uint32_t codePage,
                                      ConversionError* error = nullptr);

// Bytes to Unicode for display: bytes that do not decode become U+FFFD. `ok` tells whether all did.
QString DecodeForDisplay(std::string_view bytes, std::uint32_t codePage, bool* ok = nullptr);

// Unicode to bytes. Empty on failure, with `error` naming the first character that the code page
// cannot represent.
std::optional<std::string> EncodeCodePage(const QString& text, std::uint32_t codePage,
                                          ConversionError* error = nullptr);

}  // namespace platform
