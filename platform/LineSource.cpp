#include "platform/LineSource.h"

#include <cstring>

namespace platform {

bool SplitFirstLine(std::string_view text, bool atEnd, std::size_t& length, std::size_t& consumed,
                    std::size_t from) {
    if (text.empty()) {
        // Nothing to search, and an empty buffer may have no address at all.
        length = 0;
        consumed = 0;
        return atEnd;
    }
    const char* begin = text.data();
    from = from < text.size() ? from : text.size();
    const auto* lf = static_cast<const char*>(std::memchr(begin + from, '\n', text.size() - from));
    const std::size_t searched = lf != nullptr ? static_cast<std::size_t>(lf - begin) : text.size();
    const auto* cr = static_cast<const char*>(std::memchr(begin + from, '\r', searched - from));
    if (cr != nullptr) {
        const auto at = static_cast<std::size_t>(cr - begin);
        if (at + 1 == text.size() && !atEnd) {
            return false;  // an LF may still follow
        }
        length = at;
        consumed = at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
        return true;
    }
    if (lf != nullptr) {
        length = searched;
        consumed = searched + 1;
        return true;
    }
    if (!atEnd) {
        return false;
    }
    length = text.size();
    consumed = text.size();
    return true;
}

bool MemoryLines::ReadLineView(std::string_view& line) {
    if (m_rest.empty()) {
        line = {};
        return false;
    }
    std::size_t length = 0;
    std::size_t consumed = 0;
    SplitFirstLine(m_rest, true, length, consumed);
    line = m_rest.substr(0, length);
    m_rest.remove_prefix(consumed);
    return true;
}

}  // namespace platform
