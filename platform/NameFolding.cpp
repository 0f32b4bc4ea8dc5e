#include "platform/NameFolding.h"

#include <algorithm>
#include <optional>

#include <QString>

#include "platform/CodePageText.h"
#include "platform/MultiByte.h"

namespace platform {

bool SameNameIgnoringCase(std::string_view a, std::string_view b, std::uint32_t codePage) {
    if (MbsICmp(a, b, codePage) == 0) {
        return true;
    }
    const auto isAscii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (isAscii(a) && isAscii(b)) {
        return false;  // ASCII folds the same either way
    }
    // Two texts with bytes that do not decode would both read as replacement characters.
    const std::optional<QString> da = DecodeCodePage(a, codePage);
    const std::optional<QString> db = DecodeCodePage(b, codePage);
    if (!da || !db) {
        return false;
    }
    return da->compare(*db, Qt::CaseInsensitive) == 0;
}

}  // namespace platform
