#include "BookTestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "TestPaths.h"
#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/SystemFacts.h"

namespace booktest {

void WriteBytes(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(testsupport::WriteBytes(path, bytes)) << path;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string FixturePath(std::string_view name) {
    return std::string(BREVIA_TEST_DATA_DIR) + "/book/" + std::string(name);
}

std::string FixtureBytes(std::string_view name) {
    const std::string path = FixturePath(name);
    EXPECT_TRUE(Exists(path)) << path;
    return ReadBytes(path);
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

book::GroupMember Member(std::string name, std::string address, std::string folderNo,
                         std::string name2) {
    return book::GroupMember{std::move(name), std::move(address), std::move(folderNo),
                             std::move(name2)};
}

book::AddressEntry Entry(std::uint16_t kind, std::int32_t regNo, std::string name,
                         std::string address, std::string comment) {
    book::AddressEntry entry;
    entry.kind = kind;
    entry.regNo = regNo;
    entry.name = std::move(name);
    entry.address = std::move(address);
    entry.comment = std::move(comment);
    return entry;
}

std::vector<book::AddressEntry> SampleEntries() {
    book::AddressEntry desk =
        Entry(book::MailAddress, 7, "Front Desk", "desk@example.com", "Lobby");
    desk.name2 = kFrontKana;
    book::AddressEntry team = Entry(book::MailGroup, 12, "Sales Team", "", "Weekly list");
    team.name2 = kSalesKana;
    book::AddressEntry share = Entry(book::PcAddress, 21, "Scan Share", "scanpc01", "Second floor");
    share.folderNo = 3;
    share.name2 = kScanKana;
    book::AddressEntry archive = Entry(book::PcGroup, 30, "Archive Group", "", "Nightly");
    archive.password = "1234";
    archive.name2 = kArchiveKana;
    return {desk, team, share, archive};
}

void AddSampleGroups(book::GroupTable& groups) {
    ASSERT_TRUE(groups.AddGroupMember(12, book::MailGroup, "",
                                      Member("Front Desk", "desk@example.com", "", kFrontKana)));
    ASSERT_TRUE(groups.AddGroupMember(30, book::PcGroup, "1234",
                                      Member("Scan Share", "scanpc01", "3", kScanKana)));
}

std::vector<std::string> MemberNames(const book::GroupTable& groups, std::int32_t regNo) {
    std::array<book::GroupMember, book::kMaxMembers> out;
    const int count = groups.GetGroupMembers(regNo, book::kMaxMembers, out);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(out[static_cast<std::size_t>(i)].name);
    }
    return names;
}

const book::GroupRecord* RecordOf(const book::GroupTable& groups, std::int32_t regNo) {
    for (const book::GroupRecord& record : groups.Records()) {
        if (record.regNo == regNo) {
            return &record;
        }
    }
    ADD_FAILURE() << "no group record " << regNo;
    return nullptr;
}

void ExpectSameTable(const book::GroupTable& actual, const book::GroupTable& expected) {
    int differing = 0;
    for (std::size_t i = 0; i < actual.Records().size(); ++i) {
        if (actual.Records()[i] == expected.Records()[i]) {
            continue;
        }
        // Three are enough to see the pattern; a whole table of 100 records helps nobody.
        if (++differing <= 3) {
            ADD_FAILURE() << "record " << i << " differs:\n  actual   "
                          << ::testing::PrintToString(actual.Records()[i]) << "\n  expected "
                          << ::testing::PrintToString(expected.Records()[i]);
        }
    }
    EXPECT_EQ(differing, 0) << "records that differ";
}

void BookTest::SetUp() {
    m_savedCodePage = platform::CodePage();
    m_savedUmask = ::umask(022);
    ::umask(m_savedUmask);
    ASSERT_TRUE(m_temp.isValid());
    // The shared roots come first: every count and write touches the shared data file.
    std::filesystem::create_directories(AppDataRoot());
    std::filesystem::create_directories(DocumentsRoot());
    std::filesystem::create_directories(SettingsFolder());
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, AppDataRoot());
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, DocumentsRoot());
    platform::SetMachineSettingsFolder(SettingsFolder());
    UseOsVersion(6);
    UseLanguage(platform::kLanguageEnglish);
}

void BookTest::TearDown() {
    platform::SetCodePage(m_savedCodePage);
    platform::SetOsVersion(std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, std::nullopt);
    platform::SetMachineSettingsFolder(std::nullopt);
    ::umask(m_savedUmask);
}

void BookTest::UseLanguage(std::uint32_t languageId) {
    m_languageId = languageId;
    m_groups.SetEdition(book::EditionOf(languageId));
    platform::SetCodePage(platform::DefaultCodePageFor(languageId));
}

void BookTest::UseOsVersion(int major, bool isNt) {
    platform::OsVersion version;
    version.isNt = isNt;
    version.major = major;
    platform::SetOsVersion(version);
}

std::string BookTest::TempPath(std::string_view name) const {
    return m_temp.path().toStdString() + "/" + std::string(name);
}

std::string BookTest::MakeProductFolder(const std::string& root) {
    const std::string folder = root + "/" + platform::kProductSubfolder;
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<book::AddressEntry> BookTest::Read(const std::string& path, OptionalSide side,
                                               std::size_t capacity) {
    std::vector<book::AddressEntry> entries(capacity);
    const int stored = ReadBook(m_file, path, side, entries);
    EXPECT_GE(stored, 0);
    EXPECT_LE(static_cast<std::size_t>(stored), capacity);
    entries.resize(static_cast<std::size_t>(std::max(stored, 0)));
    return entries;
}

std::vector<book::AddressEntry> BookTest::ReadText(std::string_view bytes, OptionalSide side,
                                                   std::size_t capacity) {
    const std::string path = TempPath("read.dat");
    WriteBytes(path, bytes);
    return Read(path, side, capacity);
}

int CountEntries(const book::DataFile& file, const std::string& path, OptionalSide side) {
    return side ? file.CountEntries(path, *side) : file.CountEntries(path);
}

int ReadBook(const book::DataFile& file, const std::string& path, OptionalSide side,
             std::span<book::AddressEntry> entries) {
    return side ? file.ReadBook(path, *side, entries) : file.ReadBook(path, entries);
}

std::string SideName(OptionalSide side) {
    return !side ? "all" : *side == book::Side::Mail ? "mail" : "pc";
}

}  // namespace booktest

namespace book {

void PrintTo(const AddressEntry& entry, std::ostream* os) {
    using ::testing::PrintToString;
    *os << "{kind " << entry.kind << ", regNo " << entry.regNo << ", name "
        << PrintToString(entry.name) << ", address " << PrintToString(entry.address)
        << ", folderNo " << entry.folderNo << ", password " << entry.password.size()
        << " bytes, comment " << PrintToString(entry.comment) << ", checkLevel " << entry.checkLevel
        << ", name2 " << PrintToString(entry.name2) << "}";
}

void PrintTo(const GroupMember& member, std::ostream* os) {
    using ::testing::PrintToString;
    *os << "{" << PrintToString(member.name) << ", " << PrintToString(member.address) << ", "
        << PrintToString(member.folderNo) << ", " << PrintToString(member.name2) << "}";
}

void PrintTo(const GroupRecord& record, std::ostream* os) {
    *os << "{regNo " << record.regNo << ", memberCount " << record.memberCount << ", kind "
        << record.kind << ", password " << record.password.size() << " bytes, slots";
    for (std::size_t i = 0; i < record.members.size(); ++i) {
        if (record.members[i].InUse()) {
            *os << " " << i << ":";
            PrintTo(record.members[i], os);
        }
    }
    *os << "}";
}

}  // namespace book
