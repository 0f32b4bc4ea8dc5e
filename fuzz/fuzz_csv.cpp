// Runs the CSV import's title reader and row reader on arbitrary bytes, in the Japanese and the
// English edition, under a mapping, a character set and a separator taken from the input's first
// bytes (or guessed, as the mapping dialog does). The bytes are read from memory in pieces of a
// size the input picks, so that lines, fields and quoted fields cross pieces as they do in a
// large file, and the target runs thousands of inputs a second.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book/CsvFile.h"
#include "book/CsvMapping.h"
#include "fuzz/FuzzSandbox.h"
#include "platform/ProcessLocale.h"

namespace {

struct Edition {
    book::Edition edition;
    std::uint32_t codePage;
};

constexpr Edition kEditions[] = {
    {book::Edition::Standard, 1252},
    {book::Edition::Japanese, 932},
};

// The read options of the top bits of two bytes; 3 guesses.
book::CsvReadOptions OptionsFrom(std::uint8_t encoding, std::uint8_t separator,
                                 book::CsvBytes bytes) {
    const book::CsvReadOptions guessed = book::GuessCsvReadOptions(bytes);
    constexpr book::CsvEncoding kEncodings[] = {book::CsvEncoding::CodePage,
                                                book::CsvEncoding::Utf8, book::CsvEncoding::Utf16};
    constexpr book::CsvSeparator kSeparators[] = {
        book::CsvSeparator::Comma, book::CsvSeparator::Semicolon, book::CsvSeparator::Tab};
    return {encoding >> 6 == 3 ? guessed.encoding : kEncodings[encoding >> 6],
            separator >> 6 == 3 ? guessed.separator : kSeparators[separator >> 6]};
}

// Column numbers from -1 to 6, so that most mappings meet fields.
std::int32_t ColumnFrom(std::uint8_t byte) {
    return static_cast<std::int32_t>(byte % 8) - 1;
}

void CheckRows(const std::vector<book::AddressEntry>& rows, int lines) {
    fuzz::Require(static_cast<int>(rows.size()) < std::max(lines, 1),
                  "no more rows than data lines");
    for (const book::AddressEntry& row : rows) {
        for (const std::string* text : {&row.name, &row.address, &row.comment, &row.name2}) {
            fuzz::Require(text->size() <= book::kCsvFieldBytes, "a field is kept in part");
        }
        fuzz::Require(row.checkLevel >= 0, "a score is never negative");
        fuzz::Require(
            !row.name.empty() || !row.address.empty() || !row.comment.empty() || !row.name2.empty(),
            "a kept row holds some text");
        fuzz::Require(!row.address.empty() || row.checkLevel >= book::kGraveFault,
                      "a row without an address is a grave fault");
        fuzz::Require(row.regNo == 0, "rows carry no number");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::EnterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const book::CsvColumns columns{.commentColumn = ColumnFrom(data[0] >> 3),
                                   .addressColumn = ColumnFrom(data[0]),
                                   .nameColumn = ColumnFrom(data[1]),
                                   .name2Column = ColumnFrom(data[1] >> 3)};
    // Pieces of 1 to 64 bytes, or the whole input at once.
    const std::size_t piece = data[2] < 0x80 ? data[2] % 64 + 1 : size;
    const book::CsvBytes bytes{std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3),
                               piece};
    for (const Edition& edition : kEditions) {
        platform::SetCodePage(edition.codePage);
        const book::CsvReadOptions options = OptionsFrom(data[0], data[1], bytes);
        const int count = book::CountCsvColumns(bytes, options);
        const std::vector<std::string> titles = book::ReadCsvColumnNames(bytes, options, "Column");
        fuzz::Require(static_cast<int>(titles.size()) == count,
                      "one title for every counted column");
        for (const std::string& title : titles) {
            fuzz::Require(title.size() >= 2, "a title is quoted or named");
            fuzz::Require(title.size() <= book::kCsvTitleBytes + 2 || title.front() == '(',
                          "a title is kept in part");
        }
        const book::CsvColumns guessed =
            book::GuessCsvColumns(book::ReadCsvTitles(bytes, options), edition.edition);
        for (const std::int32_t column :
             {guessed.nameColumn, guessed.addressColumn, guessed.name2Column}) {
            fuzz::Require(column < std::max(count, 1), "a guessed column exists");
        }
        const int lines = book::CountCsvLines(bytes, options);
        fuzz::Require(lines >= 1, "a readable input counts at least 1");
        std::vector<book::AddressEntry> rows;
        const book::CsvStatus status = book::ReadCsvRows(bytes, options, columns, edition.edition,
                                                         [&rows](const book::CsvRow& row) {
                                                             rows.push_back(row.ToEntry());
                                                             return true;
                                                         });
        fuzz::Require(status.Ok(), "memory always reads");
        CheckRows(rows, lines - 1);
        const std::vector<book::AddressEntry> preview =
            book::ReadCsvPreview(bytes, options, columns, edition.edition);
        fuzz::Require(preview.size() == std::min(rows.size(), book::kCsvPreviewRows) &&
                          std::equal(preview.begin(), preview.end(), rows.begin()),
                      "the preview is the first rows read");
    }
    return 0;
}
