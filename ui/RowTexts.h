#pragma once

#include <cstdio>
#include <string>

namespace ui {

// Registration and storage numbers as the lists show them: three digits with leading zeros.
inline std::string ThreeDigits(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%03ld", value);
    return text;
}

// The name column of the Japanese edition, which shows both names: "second <first>".
inline std::string PairedNameText(const std::string& name, const std::string& name2) {
    return name2 + " <" + name + ">";
}

}  // namespace ui
