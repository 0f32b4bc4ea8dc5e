#pragma once

#include <string>
#include <string_view>

// JSON written in the order the caller gives, for output whose key order is part of its form.
namespace cli {

class JsonText {
public:
    JsonText& Raw(std::string_view text) {
        m_text += text;
        return *this;
    }
    // A UTF-8 string, quoted and escaped.
    JsonText& String(std::string_view utf8);
    JsonText& Key(std::string_view name) {
        String(name);
        m_text += ':';
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace cli
