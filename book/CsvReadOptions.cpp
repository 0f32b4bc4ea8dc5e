#include "book/CsvReadOptions.h"

#include <array>
#include <utility>

namespace book {
namespace {

constexpr std::array<std::pair<CsvEncoding, std::string_view>, 3> kEncodingWords = {{
    {CsvEncoding::CodePage, "cp"},
    {CsvEncoding::Utf8, "utf8"},
    {CsvEncoding::Utf16, "utf16"},
}};

constexpr std::array<std::pair<CsvSeparator, std::string_view>, 3> kSeparatorWords = {{
    {CsvSeparator::Comma, "comma"},
    {CsvSeparator::Semicolon, "semicolon"},
    {CsvSeparator::Tab, "tab"},
}};

template <typename Value, std::size_t N>
std::string_view WordOf(const std::array<std::pair<Value, std::string_view>, N>& words,
                        Value value) {
    for (const auto& [known, word] : words) {
        if (known == value) {
            return word;
        }
    }
    return {};
}

template <typename Value, std::size_t N>
std::optional<Value> ValueOf(const std::array<std::pair<Value, std::string_view>, N>& words,
                             std::string_view word) {
    for (const auto& [value, known] : words) {
        if (known == word) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view CsvEncodingWord(CsvEncoding encoding) {
    return WordOf(kEncodingWords, encoding);
}
std::optional<CsvEncoding> CsvEncodingFromWord(std::string_view word) {
    return ValueOf(kEncodingWords, word);
}
std::string_view CsvSeparatorWord(CsvSeparator separator) {
    return WordOf(kSeparatorWords, separator);
}
std::optional<CsvSeparator> CsvSeparatorFromWord(std::string_view word) {
    return ValueOf(kSeparatorWords, word);
}

}  // namespace book
