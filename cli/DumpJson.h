#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// JSON laid out as the dump has always printed it: four spaces a level, one member a line,
// "key": value. Keys are written in the order given; the dump gives them sorted by name.
namespace cli {

class DumpJson {
public:
    DumpJson& BeginObject() { return Open('{'); }
    DumpJson& BeginArray() { return Open('['); }
    // Closes the innermost object or array.
    DumpJson& End();
    // The next member's name, within an object.
    DumpJson& Key(std::string_view name);
    // The next element, within an array; a value follows.
    DumpJson& Item() {
        NextElement();
        return *this;
    }
    // A UTF-8 string, quoted and escaped.
    DumpJson& String(std::string_view utf8);
    DumpJson& Number(std::int64_t value);

    // The text so far; a whole document ends with its line end once the outermost value closes.
    const std::string& Text() const { return m_text; }
    void Reserve(std::size_t bytes) { m_text.reserve(bytes); }

private:
    DumpJson& Open(char bracket);
    void NextElement();
    void Indent(std::size_t depth) { m_text.append(4 * depth, ' '); }

    std::string m_text;
    // Per open level its closing bracket, and whether it holds an element yet.
    std::vector<char> m_closers;
    std::vector<bool> m_filled;
};

}  // namespace cli
