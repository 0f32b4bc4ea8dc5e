// Feeds arbitrary bytes to the data-file reader the way the program reads a book (a fresh group
// table, a count, then a read of that many entries) on every side and in the Japanese and other
// editions, then writes what was read and reads it back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "fuzz/FuzzSandbox.h"
#include "platform/ProcessLocale.h"

namespace {

struct Locale {
    std::uint32_t languageId;
    std::uint32_t codePage;
};

constexpr Locale kLocales[] = {
    {platform::kLanguageEnglish, 1252},
    {platform::kLanguageEnglish, 932},
    {platform::kLanguageJapanese, 1252},
    {platform::kLanguageJapanese, 932},
};

std::string g_inputPath;
std::string g_outputPath;

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    fuzz::Require(out.good(), "the sandbox file can be written");
}

std::vector<book::AddressEntry> ReadSide(book::GroupTable& groups, const book::DataFile& file,
                                         const std::string& path, int side) {
    groups.ResetGroups();
    const int count = file.CountEntries(path, side);
    fuzz::Require(count >= 0, "CountEntries is never negative");
    std::vector<book::AddressEntry> entries(static_cast<std::size_t>(count));
    const int read = file.ReadBook(path, side, entries);
    fuzz::Require(read >= 0 && read <= count, "ReadBook stays within the counted capacity");
    entries.resize(static_cast<std::size_t>(read));
    return entries;
}

std::string WriteAndReadBack(book::GroupTable& groups, const book::DataFile& file,
                             std::span<const book::AddressEntry> entries,
                             std::vector<book::AddressEntry>& readBack) {
    const std::string text = file.FormatBook(entries);
    WriteBytes(g_outputPath, text);
    readBack = ReadSide(groups, file, g_outputPath, book::SideAll);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::EnterSandbox();
    g_inputPath = fuzz::SandboxFolder() + "/input.dat";
    g_outputPath = fuzz::SandboxFolder() + "/written.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    book::GroupTable groups(book::Edition::Standard);
    book::DataFile file(groups);

    for (const Locale& locale : kLocales) {
        groups.SetEdition(book::EditionOf(locale.languageId));
        platform::SetCodePage(locale.codePage);

        // The whole book last, so that the group table belongs to the entries written below.
        std::vector<book::AddressEntry> entries;
        for (int side : {book::SideMail, book::SidePc, book::SideAll}) {
            // Counting an empty file writes a header into it: every side starts from the input.
            WriteBytes(g_inputPath, input);
            entries = ReadSide(groups, file, g_inputPath, side);
        }

        // One pass through the writer settles what the format cannot carry (a kind that does not
        // match its key, members of groups without an entry); from then on a book must survive
        // writing and reading unchanged.
        std::vector<book::AddressEntry> once;
        WriteAndReadBack(groups, file, entries, once);
        const auto kept = std::count_if(entries.begin(), entries.end(), [](const auto& e) {
            return e.kind == book::MailAddress || e.kind == book::MailGroup ||
                   e.kind == book::PcAddress || e.kind == book::PcGroup;
        });
        fuzz::Require(static_cast<std::size_t>(kept) == once.size(),
                      "every entry of a known kind is written as one line that reads back");

        std::vector<book::AddressEntry> twice;
        const std::string secondText = WriteAndReadBack(groups, file, once, twice);
        std::vector<book::AddressEntry> thrice;
        const std::string thirdText = WriteAndReadBack(groups, file, twice, thrice);
        fuzz::Require(twice == once, "a written book reads back with the same entries");
        fuzz::Require(thirdText == secondText, "a written book reads back with the same groups");
    }
    return 0;
}
