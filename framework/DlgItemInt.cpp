#include "framework/DlgItemInt.h"

#include <cstdint>

namespace framework {

int ParseDlgItemInt(const QString& text, bool* ok, bool isSigned) {
    bool dummy = false;
    bool& result = ok ? *ok : dummy;
    result = false;

    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (isSigned && i < end && text[i] == u'-') {
        negative = true;
        ++i;
    }
    const std::uint64_t max = isSigned ? (negative ? 0x80000000ULL : 0x7FFFFFFFULL) : 0xFFFFFFFFULL;
    std::uint64_t value = 0;
    qsizetype digits = 0;
    while (i < end && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + static_cast<std::uint64_t>(text[i].unicode() - u'0');
        if (value > max) {
            return 0;
        }
        ++digits;
        ++i;
    }
    while (i < end && text[i] == u' ') {
        ++i;
    }
    if (digits == 0 || i != end) {
        return 0;
    }
    result = true;
    if (negative) {
        return static_cast<int>(-static_cast<std::int64_t>(value));
    }
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

QString FormatDlgItemInt(int value, bool isSigned) {
    return isSigned ? QString::number(value) : QString::number(static_cast<unsigned>(value));
}

}  // namespace framework
