#include "bench/BookFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "book/WorkingCopy.h"
#include "platform/ProcessLocale.h"

namespace bench {
namespace {

constexpr int kDestinationsPerSide = book::kMaxEntriesPerSide / 2;

// A second name in code page 932 (katakana), numbered so that each one differs.
std::string SecondName(const char* prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(prefix) + "\x83\x65\x83\x58\x83\x67" + digits;
}

std::string Numbered(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %03d", prefix, number);
    return text;
}

}  // namespace

BookFixture::BookFixture() {
    // The Japanese edition (m_groups) writes every field there is: the heaviest book of the format.
    platform::SetCodePage(932);

    AddMailSide();
    AddPcSide();

    m_bytes = m_file.FormatBook(m_entries);
    m_bookPath = m_folder.FilePath("address.dat");
    WriteFileOrExit(m_bookPath, m_bytes);
    CheckRoundTrip();
    MakeWorkingCopies();
}

void BookFixture::MakeWorkingCopies() {
    book::WorkingCopyOptions options;
    options.folder = m_folder.Path();
    options.createMissing = false;
    for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
        const book::WorkingCopyResult made =
            book::PrepareWorkingCopy(m_bookPath, side, m_groups.GetEdition(), options);
        if (!made.Ok()) {
            std::fprintf(stderr, "book_bench: no working copy: %s\n", made.error.c_str());
            std::exit(1);
        }
        m_copies.push_back({*made.path, side, made.copy});
    }
}

// A benchmark of a book that does not read back as it was written would measure a different book.
void BookFixture::CheckRoundTrip() const {
    book::GroupTable groups(m_groups.GetEdition());
    const book::DataFile file(groups);
    std::vector<book::AddressEntry> entries(
        static_cast<std::size_t>(file.CountEntries(m_bookPath)));
    entries.resize(static_cast<std::size_t>(file.ReadBook(m_bookPath, entries)));
    if (entries != m_entries || groups.Records() != m_groups.Records()) {
        std::fprintf(stderr, "book_bench: the fixture book does not read back as it was made\n");
        std::exit(1);
    }
}

std::string BookFixture::ScratchPath(const std::string& name) const {
    const std::string path = m_folder.FilePath(name);
    std::ofstream(path, std::ios::app).close();
    return path;
}

std::string BookFixture::LargeBookPath(int count) const {
    const std::string path = m_folder.FilePath("large-" + std::to_string(count) + ".dat");
    if (!std::filesystem::exists(path)) {
        std::vector<book::AddressEntry> entries;
        entries.reserve(static_cast<std::size_t>(count));
        for (int regNo = 1; regNo <= count; ++regNo) {
            book::AddressEntry entry;
            entry.kind = book::MailAddress;
            entry.regNo = regNo;
            entry.name = Numbered("Mail", regNo);
            entry.address = "scan.user" + std::to_string(regNo) + "@branch-office.example.com";
            entry.comment = "Second floor room " + std::to_string(200 + regNo % 100);
            entry.name2 = SecondName("M", regNo);
            entries.push_back(std::move(entry));
        }
        book::GroupTable groups(m_groups.GetEdition());
        WriteFileOrExit(path, book::DataFile(groups).FormatBook(entries));
    }
    return path;
}

// Mail destinations 1 to 50, mail groups 51 to 100; each group holds 30 of the destinations.
void BookFixture::AddMailSide() {
    for (int regNo = 1; regNo <= kDestinationsPerSide; ++regNo) {
        book::AddressEntry entry;
        entry.kind = book::MailAddress;
        entry.regNo = regNo;
        entry.name = Numbered("Mail", regNo);
        entry.address = "scan.user" + std::to_string(regNo) + "@branch-office.example.com";
        // No comma: the format has no quoting, and a comma would start the second name.
        entry.comment = "Second floor room " + std::to_string(200 + regNo);
        entry.name2 = SecondName("M", regNo);
        m_entries.push_back(entry);
    }
    for (int regNo = kDestinationsPerSide + 1; regNo <= book::kMaxEntriesPerSide; ++regNo) {
        book::AddressEntry entry;
        entry.kind = book::MailGroup;
        entry.regNo = regNo;
        entry.name = Numbered("Mail group", regNo);
        entry.comment = "Weekly distribution list";
        entry.name2 = SecondName("G", regNo);
        m_entries.push_back(entry);

        book::GroupRecord record;
        record.regNo = regNo;
        record.kind = book::MailGroup;
        record.memberCount = book::kMaxMembers;
        for (int i = 0; i < book::kMaxMembers; ++i) {
            const book::AddressEntry& member =
                m_entries[static_cast<std::size_t>((regNo + i) % kDestinationsPerSide)];
            record.members[static_cast<std::size_t>(i)] = {member.name, member.address, "",
                                                           member.name2};
        }
        m_groups.AddGroupRecord(record);
        m_memberLines += book::kMaxMembers;
    }
}

// PC groups 1 to 50, PC destinations 51 to 100, so that no group number repeats the mail side's:
// the group table holds the groups of both sides.
void BookFixture::AddPcSide() {
    std::vector<book::AddressEntry> destinations;
    for (int regNo = kDestinationsPerSide + 1; regNo <= book::kMaxEntriesPerSide; ++regNo) {
        book::AddressEntry entry;
        entry.kind = book::PcAddress;
        entry.regNo = regNo;
        entry.name = Numbered("PC", regNo);
        entry.address = "scanpc" + std::to_string(regNo) + ".office.example";
        entry.folderNo = static_cast<std::uint16_t>(regNo % 10 + 1);
        entry.comment = "Shared scan folder";
        entry.name2 = SecondName("P", regNo);
        destinations.push_back(entry);
    }
    for (int regNo = 1; regNo <= kDestinationsPerSide; ++regNo) {
        book::AddressEntry entry;
        entry.kind = book::PcGroup;
        entry.regNo = regNo;
        entry.name = Numbered("PC group", regNo);
        entry.password = std::to_string(10000000 + regNo);
        entry.comment = "Nightly archive";
        entry.name2 = SecondName("Q", regNo);
        m_entries.push_back(entry);

        book::GroupRecord record;
        record.regNo = regNo;
        record.kind = book::PcGroup;
        record.password = entry.password;
        record.memberCount = book::kMaxMembers;
        for (int i = 0; i < book::kMaxMembers; ++i) {
            const book::AddressEntry& member =
                destinations[static_cast<std::size_t>((regNo + i) % kDestinationsPerSide)];
            record.members[static_cast<std::size_t>(i)] = {
                member.name, member.address, std::to_string(member.folderNo), member.name2};
        }
        m_groups.AddGroupRecord(record);
        m_memberLines += book::kMaxMembers;
    }
    m_entries.insert(m_entries.end(), destinations.begin(), destinations.end());
}

}  // namespace bench
