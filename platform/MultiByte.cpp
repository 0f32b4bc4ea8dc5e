#include "platform/MultiByte.h"

#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"

namespace platform {
namespace {

bool InRange(unsigned v, unsigned lo, unsigned hi) {
    return v >= lo && v <= hi;
}

// One character as its comparison value, advancing `pos`; folded by `folding` when given.
unsigned NextChar(std::string_view text, std::size_t& pos, std::uint32_t codePage,
                  const NameFolding* folding) {
    const std::size_t len = CharLengthAt(text, pos, codePage);
    const auto lead = static_cast<unsigned char>(text[pos]);
    unsigned value = lead;
    if (len == 2) {
        value = (static_cast<unsigned>(lead) << 8) | static_cast<unsigned char>(text[pos + 1]);
    }
    pos += len;
    return folding != nullptr ? folding->Fold(static_cast<std::uint16_t>(value)) : value;
}

unsigned FoldAscii(unsigned c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int Compare(std::string_view a, std::string_view b, std::uint32_t codePage,
            const NameFolding* folding) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        unsigned ca = static_cast<unsigned char>(a[i]);
        unsigned cb = static_cast<unsigned char>(b[j]);
        // Bytes below 0x80 are never lead bytes, and every code page folds its ASCII letters to
        // their lower case, so names in ASCII take this quick path.
        if (ca < 0x80 && cb < 0x80) {
            if (folding != nullptr) {
                ca = FoldAscii(ca);
                cb = FoldAscii(cb);
            }
            ++i;
            ++j;
        } else {
            ca = NextChar(a, i, codePage, folding);
            cb = NextChar(b, j, codePage, folding);
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (i < a.size()) {
        return 1;
    }
    if (j < b.size()) {
        return -1;
    }
    return 0;
}

}  // namespace

bool IsDoubleByteCodePage(std::uint32_t codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLegalDoubleByte(std::uint16_t value, std::uint32_t codePage) {
    const unsigned lead = value >> 8;
    const unsigned trail = value & 0xFFu;
    switch (codePage) {
        case 932:
            return (InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC)) &&
                   (InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC));
        case 936:
            return InRange(lead, 0x81, 0xFE) &&
                   (InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFE));
        case 949:
            return InRange(lead, 0x81, 0xFE) &&
                   (InRange(trail, 0x41, 0x5A) || InRange(trail, 0x61, 0x7A) ||
                    InRange(trail, 0x81, 0xFE));
        case 950:
            return InRange(lead, 0x81, 0xFE) &&
                   (InRange(trail, 0x40, 0x7E) || InRange(trail, 0xA1, 0xFE));
        default:
            return false;
    }
}

std::size_t CharLengthAt(std::string_view text, std::size_t pos, std::uint32_t codePage) {
    if (pos + 1 >= text.size() || !IsDoubleByteCodePage(codePage)) {
        return 1;
    }
    const auto value = static_cast<std::uint16_t>((static_cast<unsigned char>(text[pos]) << 8) |
                                                  static_cast<unsigned char>(text[pos + 1]));
    return IsLegalDoubleByte(value, codePage) ? 2 : 1;
}

std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
    return CharLengthAt(text, pos, CodePage());
}

int MbsCmp(std::string_view a, std::string_view b, std::uint32_t codePage) {
    return Compare(a, b, codePage, nullptr);
}
int MbsCmp(std::string_view a, std::string_view b) {
    return MbsCmp(a, b, CodePage());
}

int MbsICmp(std::string_view a, std::string_view b, std::uint32_t codePage) {
    return Compare(a, b, codePage, &NameFolding::Of(codePage));
}
int MbsICmp(std::string_view a, std::string_view b) {
    return MbsICmp(a, b, CodePage());
}

bool MbsIEqual(std::string_view a, std::string_view b) {
    return a == b || MbsICmp(a, b) == 0;
}

}  // namespace platform
