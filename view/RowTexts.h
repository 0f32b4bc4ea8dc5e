#pragma once

#include <cstdio>
#include <string>

// Registration and storage numbers as the list shows them: three digits with leading zeros.
inline std::string ThreeDigits(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%03ld", value);
    return text;
}
