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

}  // namespace ui
