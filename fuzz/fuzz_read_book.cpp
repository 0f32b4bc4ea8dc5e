// Feeds arbitrary bytes to the data-file reader the way the program reads a book (a fresh group
// table, a count, then a read of that many entries) on every side, and to the one pass that the
// tool reads with, which must read the same book; then writes what was read and reads it back. The
// first byte of an input picks the edition and code page, the rest is the book. The bytes are read
// from memory through the line reader the files use, so that the target runs thousands of inputs a
// second.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"
#include "book/BookText.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "fuzz/FuzzSandbox.h"
#include "platform/LineSource.h"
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

std::vector<book::AddressEntry> ReadSide(book::GroupTable& groups, const book::DataFile& file,
                                         std::string_view bytes, std::optional<book::Side> side) {
    groups.ResetGroups();
    platform::MemoryLines countLines(bytes);
    const int count = side ? file.CountEntries(countLines, *side) : file.CountEntries(countLines);
    fuzz::Require(count >= 0, "CountEntries is never negative");
    std::vector<book::AddressEntry> entries(static_cast<std::size_t>(count));
    platform::MemoryLines readLines(bytes);
    const int read =
        side ? file.ReadBook(readLines, *side, entries) : file.ReadBook(readLines, entries);
    fuzz::Require(read >= 0 && read <= count, "ReadBook stays within the counted capacity");
    // The count of a side is exactly its entry lines; of the whole book, every line that is read.
    fuzz::Require(!side || read == count, "a side's count is its entries");
    entries.resize(static_cast<std::size_t>(read));
    return entries;
}

// The one pass over the same bytes: its side's count is its entries, and it reads what ReadBook
// read into the table just emptied, field for field and in the writer's text.
void CheckOnePass(const book::GroupTable& groups, const book::DataFile& file,
                  std::string_view bytes, std::optional<book::Side> side,
                  const std::vector<book::AddressEntry>& entries) {
    static book::BookText text;
    text.Bytes().Assign(bytes);
    text.Parse(groups.GetEdition(), side);
    fuzz::Require(
        !side || static_cast<std::size_t>(text.EntryLines(*side)) == text.Entries().size(),
        "a side's count is its entries, in one pass");
    fuzz::Require(text.Entries().size() == entries.size(), "one pass reads as many entries");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        fuzz::Require(text.Entries()[i].ToEntry() == entries[i], "one pass reads the same entry");
    }
    std::size_t index = 0;
    for (const book::GroupRecord& record : groups.Records()) {
        if (record.regNo == 0) {
            continue;
        }
        fuzz::Require(index < text.Groups().size(), "one pass keeps every group");
        const book::GroupView& group = text.Groups()[index++];
        fuzz::Require(group.regNo == record.regNo && group.kind == record.kind &&
                          group.password == record.password &&
                          group.memberCount == record.memberCount,
                      "one pass makes the same group");
        for (int slot = 0; slot < group.memberCount; ++slot) {
            const book::MemberView& view = text.MemberAt(group, slot);
            const book::GroupMember& member = record.members[static_cast<std::size_t>(slot)];
            fuzz::Require(view.name == member.name && view.address == member.address &&
                              view.folderNo == member.folderNo && view.name2 == member.name2,
                          "one pass keeps the same member in the same slot");
        }
    }
    fuzz::Require(index == text.Groups().size(), "one pass makes no other group");
    fuzz::Require(file.FormatBook(text) == file.FormatBook(entries),
                  "one pass writes the same text");
}

std::string WriteAndReadBack(book::GroupTable& groups, const book::DataFile& file,
                             std::span<const book::AddressEntry> entries,
                             std::vector<book::AddressEntry>& readBack) {
    const std::string text = file.FormatBook(entries);
    readBack = ReadSide(groups, file, text, std::nullopt);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Nothing is read from or written to a file, but the folders stay pointed away from the
    // machine's all the same.
    fuzz::EnterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Locale& locale = kLocales[data[0] % std::size(kLocales)];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // One table for every input, as the document keeps one from load to load: each read starts
    // with a reset, and building three thousand empty members per input would cost more than the
    // reads.
    static book::GroupTable groups(book::Edition::Standard);
    const book::DataFile file(groups);
    groups.SetEdition(book::EditionOf(locale.languageId));
    platform::SetCodePage(locale.codePage);

    // The whole book last, so that the group table belongs to the entries written below.
    std::vector<book::AddressEntry> entries;
    for (const std::optional<book::Side> side :
         {std::optional(book::Side::Mail), std::optional(book::Side::Pc),
          std::optional<book::Side>()}) {
        entries = ReadSide(groups, file, input, side);
        CheckOnePass(groups, file, input, side, entries);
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
    fuzz::Require(twice == once, "a written book reads back with the same entries");
    fuzz::Require(file.FormatBook(twice) == secondText,
                  "a written book reads back with the same groups");
    return 0;
}
