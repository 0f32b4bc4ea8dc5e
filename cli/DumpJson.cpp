#include "cli/DumpJson.h"

#include <charconv>

namespace cli {
namespace {

char HexDigit(unsigned value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

// Bytes the string cannot hold as they are: controls, the quote and the backslash.
bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

}  // namespace

DumpJson& DumpJson::Open(char bracket) {
    m_text += bracket;
    m_text += '\n';
    m_closers.push_back(bracket == '{' ? '}' : ']');
    m_filled.push_back(false);
    return *this;
}

void DumpJson::NextElement() {
    if (m_filled.back()) {
        m_text += ",\n";
    }
    m_filled.back() = true;
    Indent(m_closers.size());
}

DumpJson& DumpJson::End() {
    if (m_filled.back()) {
        m_text += '\n';
    }
    const char closer = m_closers.back();
    m_closers.pop_back();
    m_filled.pop_back();
    Indent(m_closers.size());
    m_text += closer;
    if (m_closers.empty()) {
        m_text += '\n';
    }
    return *this;
}

DumpJson& DumpJson::Key(std::string_view name) {
    NextElement();
    String(name);
    m_text += ": ";
    return *this;
}

DumpJson& DumpJson::String(std::string_view utf8) {
    m_text += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (!NeedsEscape(byte)) {
            continue;
        }
        m_text.append(utf8.data() + run, i - run);
        run = i + 1;
        m_text += '\\';
        switch (byte) {
            case '"':
            case '\\':
                m_text += static_cast<char>(byte);
                break;
            case '\b':
                m_text += 'b';
                break;
            case '\f':
                m_text += 'f';
                break;
            case '\n':
                m_text += 'n';
                break;
            case '\r':
                m_text += 'r';
                break;
            case '\t':
                m_text += 't';
                break;
            default:
                m_text += "u00";
                m_text += HexDigit(byte >> 4);
                m_text += HexDigit(byte & 0xF);
        }
    }
    m_text.append(utf8.data() + run, utf8.size() - run);
    m_text += '"';
    return *this;
}

DumpJson& DumpJson::Number(std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, result.ptr);
    return *this;
}

}  // namespace cli
