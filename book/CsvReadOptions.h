#pragma once

#include <optional>
#include <string_view>

// How a CSV file is read: the character set of its bytes and the separator of its fields. A file
// suggests both (GuessCsvReadOptions in CsvFile.h); the operator may choose others and read again.
namespace book {

enum class CsvEncoding {
    CodePage,  // bytes of the edition's code page, as they are
    Utf8,      // converted to the code page
    Utf16,     // either byte order (a byte-order mark, else the file's bytes decide), converted
};

enum class CsvSeparator {
    Comma,
    Semicolon,
    Tab,
};

struct CsvReadOptions {
    CsvEncoding encoding = CsvEncoding::CodePage;
    CsvSeparator separator = CsvSeparator::Comma;

    bool operator==(const CsvReadOptions&) const = default;
};

constexpr char SeparatorChar(CsvSeparator separator) {
    return separator == CsvSeparator::Semicolon ? ';' : separator == CsvSeparator::Tab ? '\t' : ',';
}

// The words of the command line ("cp", "utf8", "utf16"; "comma", "semicolon", "tab") both ways.
std::string_view CsvEncodingWord(CsvEncoding encoding);
std::optional<CsvEncoding> CsvEncodingFromWord(std::string_view word);
std::string_view CsvSeparatorWord(CsvSeparator separator);
std::optional<CsvSeparator> CsvSeparatorFromWord(std::string_view word);

}  // namespace book
