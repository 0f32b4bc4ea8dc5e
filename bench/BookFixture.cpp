#include "bench/BookFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/ProcessLocale.h"
#include "platform/SystemFacts.h"

namespace bench {
namespace {

constexpr int kDestinationsPerSide = book::kMaxEntriesPerSide / 2;

// A second name in code page 932 (katakana), numbered so that each one differs.
std::string SecondName(const char* prefix, int number) {
    char digits[8];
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
    std::string pattern = (std::filesystem::temp_directory_path() / "brevia-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("book_bench: cannot create a temp folder");
        std::exit(1);
    }
    m_folder = pattern;
    std::filesystem::create_directories(m_folder + "/" + platform::kProductSubfolder);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, m_folder);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, m_folder);
    platform::SetOsVersion(platform::OsVersion{true, 6});
    // The Japanese edition (m_groups) writes every field there is: the heaviest book of the format.
    platform::SetCodePage(932);

    AddMailSide();
    AddPcSide();

    m_bytes = m_file.FormatBook(m_entries);
    m_bookPath = m_folder + "/address.dat";
    if (!platform::ReplaceFileAtomically(m_bookPath, m_bytes)) {
        std::fprintf(stderr, "book_bench: cannot write %s\n", m_bookPath.c_str());
        std::exit(1);
    }
    std::size_t start = 0;
    while (start < m_bytes.size()) {
        std::size_t end = m_bytes.find("\r\n", start);
        if (end == std::string::npos) {
            end = m_bytes.size();
        }
        m_lines.push_back(m_bytes.substr(start, end - start));
        start = end + 2;
    }
}

BookFixture::~BookFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string BookFixture::ScratchPath(const std::string& name) const {
    const std::string path = m_folder + "/" + name;
    std::ofstream(path, std::ios::app).close();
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
        entry.comment = "Second floor, room " + std::to_string(200 + regNo);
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
