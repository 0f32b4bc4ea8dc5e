#include "cli/JsonText.h"

#include <cstdio>

namespace cli {

JsonText& JsonText::String(std::string_view utf8) {
    m_text += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    m_text += escaped;
                } else {
                    m_text += c;
                }
        }
    }
    m_text += '"';
    return *this;
}

}  // namespace cli
