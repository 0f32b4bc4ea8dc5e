#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

// How a search compares a typed text with what the book holds: letter case ignored by Unicode
// simple case folding, the rule of platform/NameFolding.h, and on request the width of kana and
// Latin letters too (half-width katakana and full-width Latin read as their usual forms).
namespace platform {

QString FoldForSearch(const QString& text, bool ignoreWidth);
// The bytes of the code page, decoded as the list shows them, then folded.
QString FoldForSearch(std::string_view bytes, std::uint32_t codePage, bool ignoreWidth);

}  // namespace platform
