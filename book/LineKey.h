#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// The keys of the data file's lines, read one way by the reader and by the join of the working
// copies. Inline: the reader asks it of every line.
namespace book {

// A line's key is what comes before its first "=", and no key holds one: a line has a key exactly
// when it starts with the key and "=".
enum class LineKey { Other, Version, Mail, Pc, MailMember, PcMember };

// The key as the file spells it, without its "="; empty for Other.
constexpr std::string_view KeyText(LineKey key) {
    switch (key) {
        case LineKey::Version:
            return "[VERSION]";
        case LineKey::Mail:
            return "[MAIL_ADDR]";
        case LineKey::Pc:
            return "[PC_ADDR]";
        case LineKey::MailMember:
            return "[MAIL_ADDR_GM]";
        case LineKey::PcMember:
            return "[PC_ADDR_GM]";
        case LineKey::Other:
            break;
    }
    return {};
}

// A line the reader skips: an empty one, or one starting with "/".
inline bool IsIgnoredLine(std::string_view line) {
    return line.empty() || line.front() == '/';
}

namespace detail {

template <std::size_t N>
bool TakePrefix(std::string_view& line, const char (&prefix)[N]) {
    // A comparison of a constant length, which the compiler makes a few loads.
    constexpr std::size_t length = N - 1;
    if (line.size() < length || std::memcmp(line.data(), prefix, length) != 0) {
        return false;
    }
    line.remove_prefix(length);
    return true;
}

}  // namespace detail

// The line's key, and in `value` what follows its "=" (the whole line for Other).
inline LineKey KeyOf(std::string_view line, std::string_view& value) {
    using detail::TakePrefix;
    value = line;
    if (line.empty() || line.front() != '[') {
        return LineKey::Other;
    }
    if (TakePrefix(value, "[MAIL_ADDR")) {
        if (TakePrefix(value, "]=")) {
            return LineKey::Mail;
        }
        if (TakePrefix(value, "_GM]=")) {
            return LineKey::MailMember;
        }
    } else if (TakePrefix(value, "[PC_ADDR")) {
        if (TakePrefix(value, "]=")) {
            return LineKey::Pc;
        }
        if (TakePrefix(value, "_GM]=")) {
            return LineKey::PcMember;
        }
    } else if (TakePrefix(value, "[VERSION]=")) {
        return LineKey::Version;
    }
    value = line;
    return LineKey::Other;
}

}  // namespace book
