#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lines of code-page text, from a file or from memory, split by one rule: a line ends at CR LF, at
// LF or at a lone CR (old Mac tools write those). The last line need not end with a line end.
namespace platform {

class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line as a view of the source's own bytes, valid until the next read. False at the
    // end or on a read error; HadReadError() tells the two apart.
    virtual bool ReadLineView(std::string_view& line) = 0;
    virtual bool HadReadError() const = 0;

    // The same line as a copy.
    bool ReadLine(std::string& line) {
        std::string_view view;
        const bool read = ReadLineView(view);
        line.assign(view);
        return read;
    }
};

// Where the first line of `text` ends. `length` is the line without its end, `consumed` the line
// with it. False when the line may go on past `text`: no end was found, or `text` ends in a CR
// that an LF may follow; with `atEnd` the rest is then one last line and the answer is true.
// `from` says how much of `text` is known to hold no line end, so that a long line read piece by
// piece is searched once.
bool SplitFirstLine(std::string_view text, bool atEnd, std::size_t& length, std::size_t& consumed,
                    std::size_t from = 0);

// The lines of bytes held in memory; the bytes must outlive the source.
class MemoryLines : public LineSource {
public:
    explicit MemoryLines(std::string_view text) : m_rest(text) {}

    bool ReadLineView(std::string_view& line) override;
    bool HadReadError() const override { return false; }

private:
    std::string_view m_rest;
};

}  // namespace platform
