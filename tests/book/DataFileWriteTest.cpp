#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "platform/ProcessLocale.h"

namespace {

using book::AddressEntry;
using booktest::CrLf;
using booktest::Entry;
using booktest::Member;
using booktest::ReadBytes;
using booktest::WriteBytes;

class DataFileWriteTest : public booktest::BookTest {
protected:
    // WriteBook replaces an existing file only.
    std::string ExistingTarget(std::string_view name = "book.dat") {
        const std::string path = TempPath(name);
        WriteBytes(path,
                   "old contents that are longer than anything written here\r\n"
                   "[MAIL_ADDR]=1,99,Stale,stale@example.com,gone\r\n");
        return path;
    }
};

TEST_F(DataFileWriteTest, SampleBookIsWrittenByteForByte) {
    struct Case {
        std::uint32_t language;
        const char* fixture;
    } const cases[] = {
        {platform::kLanguageJapanese, "sample-book-1041.dat"},
        {platform::kLanguageEnglish, "sample-book-1033.dat"},
        {platform::kLanguageSpanish, "sample-book-1033.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        m_groups.ResetGroups();
        booktest::AddSampleGroups(m_groups);
        const std::string path = ExistingTarget();

        ASSERT_TRUE(m_file.WriteBook(path, booktest::SampleEntries()));
        EXPECT_EQ(ReadBytes(path), booktest::FixtureBytes(c.fixture));
    }
}

TEST_F(DataFileWriteTest, NoEntriesRewriteTheFileToItsHeader) {
    struct Case {
        std::uint32_t language;
        std::string_view header;
    } const cases[] = {
        {platform::kLanguageEnglish, booktest::kHeader},
        {platform::kLanguageJapanese, booktest::kHeaderJa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        const std::string path = ExistingTarget();
        ASSERT_TRUE(m_file.WriteBook(path, std::span<const AddressEntry>{}));
        EXPECT_EQ(ReadBytes(path), c.header);
    }
}

TEST_F(DataFileWriteTest, GroupComesAfterAnEmptyLineAndBeforeExactlyItsMembersInSlotOrder) {
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        ASSERT_TRUE(m_groups.AddGroupMember(12, book::MailGroupMember, "",
                                            Member(name, std::string(name) + "@example.com")));
    }
    ASSERT_FALSE(m_groups.RemoveMemberEverywhere("Bob"));
    ASSERT_TRUE(
        m_groups.AddGroupMember(12, book::MailGroupMember, "", Member("Dan", "dan@example.com")));
    ASSERT_TRUE(m_groups.AddGroupMember(14, book::MailGroupMember, "", Member("Eve", "eve@x")));
    ASSERT_TRUE(
        m_groups.AddGroupMember(30, book::PcGroupMember, "", Member("Share", "scanpc01", "65535")));
    AddressEntry share = Entry(book::PcAddress, 21, "Share", "scanpc01", "top folder");
    share.folderNo = 65535;
    AddressEntry archive = Entry(book::PcGroup, 30, "Archive", "", "Nightly");
    archive.password = "00001234";
    const std::vector<AddressEntry> entries = {
        Entry(book::MailGroup, 12, "Team", "", "list"),
        Entry(book::MailGroup, 13, "Empty Team", "", "no members"),
        Entry(book::MailAddress, 7, "Ann", "ann@example.com", "desk"),
        share,
        archive,
    };
    const std::string path = ExistingTarget();

    ASSERT_TRUE(m_file.WriteBook(path, entries));
    EXPECT_EQ(ReadBytes(path),
              std::string(booktest::kHeader) + CrLf({
                                                   "",
                                                   "[MAIL_ADDR]=3,12,Team,list",
                                                   "[MAIL_ADDR_GM]=4,12,Ann,Ann@example.com,",
                                                   "[MAIL_ADDR_GM]=4,12,Dan,dan@example.com,",
                                                   "[MAIL_ADDR_GM]=4,12,Cid,Cid@example.com,",
                                                   "",
                                                   "[MAIL_ADDR]=3,13,Empty Team,no members",
                                                   "[MAIL_ADDR]=1,7,Ann,ann@example.com,desk",
                                                   "[PC_ADDR]=2,21,Share,scanpc01,65535,top folder",
                                                   "",
                                                   "[PC_ADDR]=5,30,Archive,00001234,Nightly",
                                                   "[PC_ADDR_GM]=6,30,Share,scanpc01,65535",
                                               }));
}

TEST_F(DataFileWriteTest, UnsupportedKindIsReportedAndWrittenWithoutKeyOrKind) {
    std::vector<std::string> messages;
    m_file.SetMessageCallback([&](const std::string& text) { messages.push_back(text); });
    const std::vector<AddressEntry> entries = {
        Entry(book::MailAddress, 1, "One", "one@example.com", "c"),
        Entry(0, 2, "Zero", "zero@example.com", "c"),
        Entry(7, 3, "Seven", "seven@example.com", "c"),
        Entry(book::MailGroupMember, 4, "Four", "four@example.com", "c"),
        Entry(book::PcGroupMember, 5, "Six", "six@example.com", "c"),
        Entry(65535, 6, "Max", "max@example.com", "c"),
        Entry(book::MailAddress, 8, "Eight", "eight@example.com", "c"),
    };
    const std::string path = ExistingTarget();

    ASSERT_TRUE(m_file.WriteBook(path, entries));
    EXPECT_EQ(messages, std::vector<std::string>(3, "Error: Unsupported Addr Type"));
    EXPECT_EQ(ReadBytes(path),
              std::string(booktest::kHeader) + CrLf({
                                                   "[MAIL_ADDR]=1,1,One,one@example.com,c",
                                                   ",2,Zero,zero@example.com,c",
                                                   ",3,Seven,seven@example.com,c",
                                                   ",4,Four,four@example.com,c",
                                                   ",5,Six,six@example.com,c",
                                                   ",6,Max,max@example.com,c",
                                                   "[MAIL_ADDR]=1,8,Eight,eight@example.com,c",
                                               }));
    // The reader passes over those lines.
    const std::vector<AddressEntry> back = Read(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], entries[0]);
    EXPECT_EQ(back[1], entries[6]);

    // Without anyone to tell, the file is written all the same.
    m_file.SetMessageCallback(nullptr);
    ASSERT_TRUE(m_file.WriteBook(path, entries));
    EXPECT_EQ(Read(path).size(), 2u);
}

TEST_F(DataFileWriteTest, TargetThatIsNoWritableFileIsRefusedAndNotCreated) {
    const std::string missing = TempPath("missing.dat");
    const std::string folder = TempPath("folder");
    std::filesystem::create_directory(folder);
    const std::string fifo = TempPath("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<AddressEntry> entries = booktest::SampleEntries();

    for (const std::string& path : {missing, TempPath("no-such-folder/book.dat"), folder, fifo}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m_file.WriteBook(path, entries));
    }
    EXPECT_FALSE(booktest::Exists(missing));
    EXPECT_FALSE(booktest::Exists(TempPath("no-such-folder")));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(DataFileWriteTest, ReadOnlyTargetIsRefusedAndKeptWhole) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind root";
    }
    const std::string path = ExistingTarget();
    const std::string before = ReadBytes(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(m_file.WriteBook(path, booktest::SampleEntries()));
    EXPECT_EQ(ReadBytes(path), before);
}

// The shared book must stay writable for the group after every save.
TEST_F(DataFileWriteTest, ReplacedFileKeepsItsPermissions) {
    for (int mode : {0664, 0640, 0600}) {
        SCOPED_TRACE(mode);
        const std::string path = ExistingTarget("mode" + std::to_string(mode) + ".dat");
        ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
        ASSERT_TRUE(m_file.WriteBook(path, booktest::SampleEntries()));
        EXPECT_EQ(booktest::ModeOf(path), mode);
    }
}

// An administrator may link the book to where it really lives; the link must stay a link.
TEST_F(DataFileWriteTest, LinkedTargetIsReplacedWhereTheLinkPoints) {
    const std::string real = ExistingTarget("real.dat");
    const std::string link = TempPath("link.dat");
    std::filesystem::create_symlink(real, link);
    booktest::AddSampleGroups(m_groups);

    ASSERT_TRUE(m_file.WriteBook(link, booktest::SampleEntries()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), booktest::FixtureBytes("sample-book-1033.dat"));
}

}  // namespace
