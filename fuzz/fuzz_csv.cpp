// Runs the CSV import's title reader and row reader on arbitrary bytes, in the Japanese and the
// English edition, under a mapping taken from the input's first bytes. The bytes are read from
// memory in pieces of a size the input picks, so that lines and fields cross pieces as they do in
// a large file, and the target runs thousands of inputs a second.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "book/CsvFile.h"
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
        const int count = book::CountCsvColumns(bytes);
        const std::vector<std::string> titles = book::ReadCsvColumnNames(bytes, "Column");
        fuzz::Require(static_cast<int>(titles.size()) == count,
                      "one title for every counted column");
        for (const std::string& title : titles) {
            fuzz::Require(title.size() >= 2, "a title is quoted or named");
            fuzz::Require(title.size() <= book::kCsvTitleBytes + 2 || title.front() == '(',
                          "a title is kept in part");
        }
        const int lines = book::CountCsvLines(bytes);
        fuzz::Require(lines >= 1, "a readable input counts at least 1");
        std::vector<book::AddressEntry> rows;
        const book::CsvStatus status =
            book::ReadCsvRows(bytes, columns, edition.edition, [&rows](book::AddressEntry& row) {
                rows.push_back(std::move(row));
                return true;
            });
        fuzz::Require(status.Ok(), "memory always reads");
        CheckRows(rows, lines - 1);
    }
    return 0;
}
