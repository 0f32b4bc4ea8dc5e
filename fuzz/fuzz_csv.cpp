// Runs the CSV import's title reader and row reader on arbitrary bytes, in the Japanese and the
// English edition, under a mapping taken from the input's first bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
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

std::string g_path;

void WriteBytes(std::string_view bytes) {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    fuzz::Require(out.good(), "the sandbox file can be written");
}

// Column numbers from -1 to 6, so that most mappings meet fields.
std::int32_t ColumnFrom(std::uint8_t byte) {
    return static_cast<std::int32_t>(byte % 8) - 1;
}

void CheckRows(const std::vector<book::AddressEntry>& rows, int lines) {
    fuzz::Require(static_cast<int>(rows.size()) < std::max(lines, 1),
                  "no more rows than data lines");
    for (const book::AddressEntry& row : rows) {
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
    g_path = fuzz::SandboxFolder() + "/input.csv";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const book::CsvColumns columns{.commentColumn = ColumnFrom(data[0] >> 3),
                                   .addressColumn = ColumnFrom(data[0]),
                                   .nameColumn = ColumnFrom(data[1]),
                                   .name2Column = ColumnFrom(data[1] >> 3)};
    WriteBytes(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    for (const Edition& edition : kEditions) {
        platform::SetCodePage(edition.codePage);
        const int count = book::CountCsvColumns(g_path);
        const std::vector<std::string> titles = book::ReadCsvColumnNames(g_path, "Column");
        fuzz::Require(static_cast<int>(titles.size()) == count,
                      "one title for every counted column");
        for (const std::string& title : titles) {
            fuzz::Require(title.size() >= 2, "a title is quoted or named");
        }
        const int lines = book::CountCsvLines(g_path);
        fuzz::Require(lines >= 1, "a readable file counts at least 1");
        CheckRows(book::ReadCsvRows(g_path, columns, edition.edition), lines - 1);
    }
    return 0;
}
