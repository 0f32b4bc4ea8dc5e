#pragma once

#include <cstdint>
#include <optional>

#include <QString>

// The Traditional Chinese texts the program carries itself: in that language message boxes and
// column titles never come from the catalogue.
namespace ui {

inline constexpr const char* kBuiltInErrorCaption = "錯誤";
inline constexpr const char* kBuiltInNoticeCaption = "Address Book";
// The field-mapping label of the Japanese edition, whatever the catalogue says.
inline constexpr const char* kJapaneseBookFieldsLabel = "アドレス帳のフィールド";
// What the Japanese edition's CSV dialogs add to the name's title for each of the two names.
inline constexpr const char* kRomanNamePart = " (ﾛｰﾏ字)";
inline constexpr const char* kJapaneseNamePart = "(日本語)";

// The built-in text of a message or column number; nothing for numbers without one (404, the
// comment column, comes from string resource 2000 instead).
std::optional<QString> BuiltInText(std::uint32_t number);

}  // namespace ui
