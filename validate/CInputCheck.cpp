#include "validate/CInputCheck.h"

#include <array>

#include "platform/CRuntime.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"

namespace {

// A set of single-byte characters as a 256-entry table.
class ByteSet {
public:
    constexpr ByteSet(std::string_view members) {
        for (char c : members) {
            m_in[static_cast<unsigned char>(c)] = true;
        }
    }
    constexpr ByteSet& AddRange(unsigned lo, unsigned hi) {
        for (unsigned b = lo; b <= hi; ++b) {
            m_in[b] = true;
        }
        return *this;
    }
    constexpr bool Contains(unsigned char b) const { return m_in[b]; }

private:
    std::array<bool, 256> m_in{};
};

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";

ByteSet MakeSet(std::string_view symbols, std::string_view tail) {
    ByteSet set("\t ");
    for (std::string_view part : {symbols, kUpper, tail, kLower}) {
        for (char c : part) {
            set.AddRange(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
        }
    }
    return set;
}

const ByteSet& MailSet() {
    static const ByteSet set = MakeSet("#$%&'*+-./0123456789=@", "[]^_`{}");
    return set;
}
const ByteSet& NameSet() {
    static const ByteSet set = MakeSet(" !#$%&'()+-.0123456789=@", "[]^_`{}");
    return set;
}
const ByteSet& HostSet() {
    static const ByteSet set = MakeSet("-.0123456789", "_");
    return set;
}
// Constant, so that a check per character needs no guard of a static's first use.
const ByteSet& ForbiddenSet() {
    static constexpr ByteSet set("\"*,/:;<>?\\|");
    return set;
}
const ByteSet& KatakanaSet() {
    static constexpr ByteSet set = ByteSet("\t").AddRange(0xA6, 0xDF);
    return set;
}

// Calls f(position, length) for each character of the text in the process code page; stops when
// f returns false. Returns whether the walk reached the end.
template <typename F>
bool ForEachChar(std::string_view text, F f) {
    const std::uint32_t codePage = platform::CodePage();
    // Every character of a single-byte code page is one byte; the import checks a million rows.
    if (!platform::IsDoubleByteCodePage(codePage)) {
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            if (!f(pos, 1)) {
                return false;
            }
        }
        return true;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = platform::CharLengthAt(text, pos, codePage);
        if (!f(pos, len)) {
            return false;
        }
        pos += len;
    }
    return true;
}

// The whole text is one run of set members (a double-byte character is never a member).
int SpansWhole(std::string_view text, const ByteSet& set) {
    return ForEachChar(text,
                       [&](std::size_t pos, std::size_t len) {
                           return len == 1 && set.Contains(static_cast<unsigned char>(text[pos]));
                       })
               ? 1
               : 0;
}

}  // namespace

std::string CInputCheck::NormalizeSpaces(std::string_view text) {
    // Without the lead byte of a full-width space there is nothing to replace.
    if (text.find('\x81') == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        if (len == 2 && text[pos] == '\x81' && text[pos + 1] == '\x40') {
            out += "  ";
        } else {
            out.append(text.substr(pos, len));
        }
        return true;
    });
    return out;
}

int CInputCheck::IsValidMailChars(std::string_view text) const {
    return SpansWhole(text, MailSet());
}

int CInputCheck::IsValidDisplayName(std::string_view text) const {
    const bool clean = ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        return len != 1 || !ForbiddenSet().Contains(static_cast<unsigned char>(text[pos]));
    });
    if (!clean) {
        return 0;
    }
    if (m_languageId != platform::kLanguageJapanese) {
        return 1;
    }
    // What the name set does not hold must be half-width katakana; of a double-byte character only
    // its lead byte is kept, which is never katakana.
    std::string rest;
    ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        if (len == 2 || !NameSet().Contains(static_cast<unsigned char>(text[pos]))) {
            rest += text[pos];
        }
        return true;
    });
    return IsHalfWidthKatakana(rest);
}

int CInputCheck::IsValidSecondName(std::string_view text) const {
    // Each single-byte character is judged where it stands: joined together, two of them could
    // read as one double-byte character and hide a forbidden one.
    const bool valid = ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        return len == 2 || IsValidDisplayName(text.substr(pos, 1)) == 1;
    });
    return valid ? 1 : 0;
}

int CInputCheck::IsHalfWidthKatakana(std::string_view text) const {
    return SpansWhole(text, KatakanaSet());
}

int CInputCheck::IsValidHostChars(std::string_view text) const {
    return SpansWhole(text, HostSet());
}

int CInputCheck::CheckIpAddress(std::string_view text) const {
    std::array<std::int32_t, 4> parts{};
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) {
            return 0;
        }
        parts[static_cast<std::size_t>(i)] = platform::Atol(rest.substr(0, dot));
        rest.remove_prefix(dot + 1);
    }
    if (rest.empty()) {
        return 0;
    }
    parts[3] = platform::Atol(rest);
    for (std::int32_t value : parts) {
        if (value < 0 || value > 255) {
            return 2;
        }
    }
    return 1;
}
