#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Multibyte text of a Windows ANSI code page: which byte pairs form one double-byte character, and
// the comparisons the book uses for names. Every function takes the code page explicitly or reads
// the process code page.
namespace platform {

bool IsDoubleByteCodePage(std::uint32_t codePage);

// True when the 16-bit value (lead byte high, trail byte low) is a legal double-byte character of
// the code page; always false for single-byte code pages.
bool IsLegalDoubleByte(std::uint16_t value, std::uint32_t codePage);

// Length in bytes (1 or 2) of the character that starts at `pos`. A lead byte with no trail byte
// after it, or with an illegal one, is a character of its own.
std::size_t CharLengthAt(std::string_view text, std::size_t pos, std::uint32_t codePage);
std::size_t CharLengthAt(std::string_view text, std::size_t pos);

// Character-wise comparison; a double-byte character compares as its 16-bit value. Result < 0,
// 0 or > 0 like strcmp.
int MbsCmp(std::string_view a, std::string_view b);
int MbsCmp(std::string_view a, std::string_view b, std::uint32_t codePage);

// As MbsCmp, with every character folded by the code page's NameFolding (the one rule of
// letter case for names): ASCII and the code page's other letters compare as their lower case.
int MbsICmp(std::string_view a, std::string_view b);
int MbsICmp(std::string_view a, std::string_view b, std::uint32_t codePage);

// MbsICmp(a, b) == 0 in the process code page.
bool MbsIEqual(std::string_view a, std::string_view b);

}  // namespace platform
