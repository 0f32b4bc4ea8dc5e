#include "platform/SearchFolding.h"

#include "platform/CodePageText.h"

namespace platform {

QString FoldForSearch(const QString& text, bool ignoreWidth) {
    // Compatibility composition maps each width to one form and joins a half-width kana with its
    // sound mark, as the full-width kana is one character.
    const QString shaped = ignoreWidth ? text.normalized(QString::NormalizationForm_KC) : text;
    return shaped.toCaseFolded();
}

QString FoldForSearch(std::string_view bytes, std::uint32_t codePage, bool ignoreWidth) {
    return FoldForSearch(DecodeForDisplay(bytes, codePage), ignoreWidth);
}

}  // namespace platform
