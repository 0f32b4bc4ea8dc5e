#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "platform/ProcessLocale.h"

namespace {

using book::AddressEntry;
using booktest::CrLf;
using booktest::Entry;
using booktest::kHeader;
using booktest::Member;
using booktest::MemberNames;
using booktest::RecordOf;

class DataFileReadTest : public booktest::BookTest {
protected:
    static std::vector<std::int32_t> RegNos(const std::vector<AddressEntry>& entries) {
        std::vector<std::int32_t> numbers;
        for (const AddressEntry& entry : entries) {
            numbers.push_back(entry.regNo);
        }
        return numbers;
    }
};

using RegNoList = std::vector<std::int32_t>;

TEST_F(DataFileReadTest, FirstLineIsSkippedWhateverItHolds) {
    const char* const firstLines[] = {
        "// This is Halvorn Brevia Utility Data.",
        "// This is Halvorn Brevia Utility Data.(v103)",
        "[MAIL_ADDR]=1,1,Lost,lost@example.com,lost with the header",
        "",
        "no header at all",
    };
    for (const char* first : firstLines) {
        SCOPED_TRACE(first);
        const std::string text = CrLf({first, "[MAIL_ADDR]=1,2,Kept,kept@example.com,c"});
        EXPECT_EQ(RegNos(ReadText(text)), RegNoList{2});
        EXPECT_EQ(m_file.CountEntries(TempPath("read.dat"), book::Side::Mail), 1);
    }
}

TEST_F(DataFileReadTest, ReadsEveryKindOfLine) {
    const std::string text = CrLf({
        "// This is Halvorn Brevia Utility Data.",
        "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby",
        "",
        "[MAIL_ADDR]=3,12,Sales Team,Weekly list",
        "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,",
        "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor",
        "",
        "[PC_ADDR]=5,30,Archive Group,1234,Nightly",
        "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3",
    });
    std::vector<AddressEntry> expected = booktest::SampleEntries();
    for (AddressEntry& entry : expected) {
        entry.name2.clear();
    }

    EXPECT_EQ(ReadText(text), expected);

    const book::GroupRecord* mail = RecordOf(m_groups, 12);
    const book::GroupRecord* pc = RecordOf(m_groups, 30);
    ASSERT_TRUE(mail && pc);
    EXPECT_EQ(mail->kind, book::MailGroup);
    EXPECT_EQ(mail->password, "");
    EXPECT_EQ(mail->memberCount, 1);
    EXPECT_EQ(mail->members[0], Member("Front Desk", "desk@example.com", "", ""));
    EXPECT_EQ(pc->kind, book::PcGroup);
    EXPECT_EQ(pc->password, "1234");
    EXPECT_EQ(pc->memberCount, 1);
    EXPECT_EQ(pc->members[0], Member("Scan Share", "scanpc01", "3", ""));
}

TEST_F(DataFileReadTest, SideChoosesEntryLinesWhileMemberLinesOfBothSidesFillTheTable) {
    const std::string text = CrLf({
        "// header",
        "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby",
        "[MAIL_ADDR]=3,12,Sales Team,Weekly list",
        "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,",
        "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor",
        "[PC_ADDR]=5,30,Archive Group,1234,Nightly",
        "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3",
    });
    struct Case {
        booktest::OptionalSide side;
        RegNoList regNos;
        std::int32_t mailGroupKind;
        std::int32_t pcGroupKind;
        const char* pcPassword;
    } const cases[] = {
        {std::nullopt, {7, 12, 21, 30}, book::MailGroup, book::PcGroup, "1234"},
        {book::Side::Mail, {7, 12}, book::MailGroup, book::PcGroupMember, ""},
        {book::Side::Pc, {21, 30}, book::MailGroupMember, book::PcGroup, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(booktest::SideName(c.side));
        m_groups.ResetGroups();
        EXPECT_EQ(RegNos(ReadText(text, c.side)), c.regNos);
        ASSERT_TRUE(RecordOf(m_groups, 12) && RecordOf(m_groups, 30));
        EXPECT_EQ(MemberNames(m_groups, 12), std::vector<std::string>{"Front Desk"});
        EXPECT_EQ(MemberNames(m_groups, 30), std::vector<std::string>{"Scan Share"});
        EXPECT_EQ(RecordOf(m_groups, 12)->kind, c.mailGroupKind);
        EXPECT_EQ(RecordOf(m_groups, 30)->kind, c.pcGroupKind);
        EXPECT_EQ(RecordOf(m_groups, 30)->password, c.pcPassword);
    }
}

TEST_F(DataFileReadTest, MemberLineBeforeItsEntryLineLeavesTheGroupWithoutPassword) {
    const std::vector<AddressEntry> entries = ReadText(CrLf({
        "// header",
        "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3",
        "[PC_ADDR]=5,30,Archive Group,1234,Nightly",
        "[PC_ADDR_GM]=6,30,Old Share,oldpc,4",
    }));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].password, "1234");
    ASSERT_TRUE(RecordOf(m_groups, 30));
    EXPECT_EQ(RecordOf(m_groups, 30)->kind, book::PcGroupMember);
    EXPECT_EQ(RecordOf(m_groups, 30)->password, "");
    EXPECT_EQ(MemberNames(m_groups, 30), (std::vector<std::string>{"Scan Share", "Old Share"}));
}

// Which field becomes the second name, and whether a mail member line has a folder field, depend
// on the language and on the file's version line.
TEST_F(DataFileReadTest, SecondNamesFollowLanguageAndFileVersion) {
    struct Case {
        std::uint32_t language;
        const char* versionLine;  // nullptr: none, version 100
        bool name2Field;          // name2 from its field; else copy of name (1041) or empty
        bool mailMemberFolder;    // the third field of a mail member line is its folderNo
    } const cases[] = {
        {platform::kLanguageJapanese, "[VERSION]=103", true, true},
        {platform::kLanguageJapanese, "[VERSION]=110", true, true},
        {platform::kLanguageJapanese, nullptr, false, false},
        {platform::kLanguageJapanese, "[VERSION]=102", false, false},
        {platform::kLanguageEnglish, "[VERSION]=103", false, true},
        {platform::kLanguageEnglish, nullptr, false, true},
        {platform::kLanguageTChinese, "[VERSION]=103", false, true},
        {platform::kLanguageFrench, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + (c.versionLine ? c.versionLine : "-"));
        UseLanguage(c.language);
        m_groups.ResetGroups();
        std::string text = "// header\r\n";
        if (c.versionLine) {
            text += c.versionLine + std::string("\r\n");
        }
        text += CrLf({
            "[MAIL_ADDR]=1,7,Front,front@example.com,Lobby,FrontKana",
            "[MAIL_ADDR]=3,12,Team,List,TeamKana",
            "[MAIL_ADDR_GM]=4,12,Front,front@example.com,9,FrontKana",
            "[PC_ADDR]=2,21,Share,scanpc01,3,Floor,ShareKana",
            "[PC_ADDR]=5,30,Archive,1234,Nightly,ArchiveKana",
            "[PC_ADDR_GM]=6,30,Share,scanpc01,3,ShareKana",
        });
        const bool japanese = c.language == platform::kLanguageJapanese;
        auto name2 = [&](const std::string& name) {
            return c.name2Field ? name + "Kana" : japanese ? name : std::string();
        };

        const std::vector<AddressEntry> entries = ReadText(text);
        ASSERT_EQ(entries.size(), 4u);
        for (const AddressEntry& entry : entries) {
            EXPECT_EQ(entry.name2, name2(entry.name)) << entry.name;
        }
        EXPECT_EQ(entries[0].comment, "Lobby");
        EXPECT_EQ(entries[3].comment, "Nightly");
        ASSERT_TRUE(RecordOf(m_groups, 12) && RecordOf(m_groups, 30));
        EXPECT_EQ(
            RecordOf(m_groups, 12)->members[0],
            Member("Front", "front@example.com", c.mailMemberFolder ? "9" : "", name2("Front")));
        EXPECT_EQ(RecordOf(m_groups, 30)->members[0],
                  Member("Share", "scanpc01", "3", name2("Share")));
    }
}

TEST_F(DataFileReadTest, SampleBookReadsInEveryLanguage) {
    struct Case {
        const char* fixture;
        std::uint32_t language;
        enum { Field, Empty, CopyOfName } name2;
    } const cases[] = {
        {"sample-book-1041.dat", platform::kLanguageJapanese, Case::Field},
        {"sample-book-1041.dat", platform::kLanguageEnglish, Case::Empty},
        {"sample-book-1033.dat", platform::kLanguageJapanese, Case::CopyOfName},
        {"sample-book-1033.dat", platform::kLanguageGerman, Case::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " in " + std::to_string(c.language));
        UseLanguage(c.language);
        m_groups.ResetGroups();
        std::vector<AddressEntry> expected = booktest::SampleEntries();
        book::GroupMember desk = Member("Front Desk", "desk@example.com", "", booktest::kFrontKana);
        book::GroupMember share = Member("Scan Share", "scanpc01", "3", booktest::kScanKana);
        for (book::AddressEntry& entry : expected) {
            entry.name2 = c.name2 == Case::Field   ? entry.name2
                          : c.name2 == Case::Empty ? std::string()
                                                   : entry.name;
        }
        for (book::GroupMember* member : {&desk, &share}) {
            member->name2 = c.name2 == Case::Field   ? member->name2
                            : c.name2 == Case::Empty ? std::string()
                                                     : member->name;
        }

        EXPECT_EQ(Read(booktest::FixturePath(c.fixture)), expected);
        ASSERT_TRUE(RecordOf(m_groups, 12) && RecordOf(m_groups, 30));
        EXPECT_EQ(RecordOf(m_groups, 12)->members[0], desk);
        EXPECT_EQ(RecordOf(m_groups, 30)->members[0], share);
        EXPECT_EQ(RecordOf(m_groups, 30)->password, "1234");
    }
}

TEST_F(DataFileReadTest, FieldsFollowTheNumberAndTextRules) {
    struct Case {
        const char* line;
        std::uint16_t kind;
        std::int32_t regNo;
        const char* name;
        const char* address;
        std::uint16_t folderNo;
        const char* password;
        const char* comment;
    } const cases[] = {
        // The 5 has no "," after it: the number reads 0 and the 5 is left for the name.
        {"[MAIL_ADDR]=1,5", 1, 0, "5", "", 0, "", ""},
        {"[MAIL_ADDR]=", 0, 0, "", "", 0, "", ""},
        {"[MAIL_ADDR]=1,7,Name", 1, 7, "Name", "", 0, "", ""},
        {"[MAIL_ADDR]= 1 , 7 ,  Name Two  ,\taddr\t, c \v\f", 1, 7, "Name Two", "addr", 0, "", "c"},
        {"[MAIL_ADDR]=1,12abc,Name,addr,c", 1, 12, "Name", "addr", 0, "", "c"},
        // Only kind 1 has an address on a mail line.
        {"[MAIL_ADDR]=x,12,Name,addr,c", 0, 12, "Name", "", 0, "", "addr"},
        {"[MAIL_ADDR]=1,-3,Name,addr,c,extra,more", 1, -3, "Name", "addr", 0, "", "c"},
        {"[MAIL_ADDR]=3,12,Team,List", 3, 12, "Team", "", 0, "", "List"},
        {"[MAIL_ADDR]=2,40,Odd,addr,7,c", 2, 40, "Odd", "", 0, "", "addr"},
        {"[PC_ADDR]=2,21,Share", 2, 21, "Share", "", 0, "", ""},
        {"[PC_ADDR]=2,21,Share,scanpc01,3", 2, 21, "Share", "scanpc01", 0, "", "3"},
        {"[PC_ADDR]=2,21,Share,scanpc01,65535,c", 2, 21, "Share", "scanpc01", 65535, "", "c"},
        {"[PC_ADDR]=5,30,Group,1234,Night", 5, 30, "Group", "", 0, "1234", "Night"},
        {"[PC_ADDR]=1,40,Odd,secret,c", 1, 40, "Odd", "", 0, "secret", "c"},
        {"[PC_ADDR]=5,30,Group,,", 5, 30, "Group", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<AddressEntry> entries(3);
        // Left-overs of an earlier load must not survive in the entry read over them.
        entries[0] = Entry(book::PcAddress, 99, "old", "old", "old");
        entries[0].folderNo = 99;
        entries[0].password = "old";
        entries[0].checkLevel = 10;
        entries[0].name2 = "old";
        booktest::WriteBytes(TempPath("line.dat"), CrLf({"// header", c.line}));
        ASSERT_EQ(m_file.ReadBook(TempPath("line.dat"), entries), 1);
        AddressEntry expected = Entry(c.kind, c.regNo, c.name, c.address, c.comment);
        expected.folderNo = c.folderNo;
        expected.password = c.password;
        EXPECT_EQ(entries[0], expected);
    }
}

TEST_F(DataFileReadTest, FullWidthSpacesBecomeTwoSpacesBeforeTrimming) {
    struct Case {
        std::uint32_t language;
        const char* field;
        const char* expected;
    } const cases[] = {
        {platform::kLanguageJapanese, "\x81\x40\x81\x40", ""},
        {platform::kLanguageJapanese,
         "Front\x81\x40"
         "Desk",
         "Front  Desk"},
        {platform::kLanguageJapanese,
         "\x81\x40"
         "Front\x81\x40",
         "Front"},
        // 0x83 0x81 is one character; the 0x81 0x40 across its end is no space.
        {platform::kLanguageJapanese, "\x83\x81\x40", "\x83\x81\x40"},
        // In a single-byte code page the two bytes are two characters.
        {platform::kLanguageEnglish,
         "A\x81\x40"
         "B",
         "A\x81\x40"
         "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.field));
        UseLanguage(c.language);
        m_groups.ResetGroups();
        const std::string field = c.field;
        const std::vector<AddressEntry> entries = ReadText(CrLf({
            "// header",
            "[VERSION]=103",
            "[MAIL_ADDR]=1,7," + field + ",desk@example.com," + field + "," + field,
            "[MAIL_ADDR_GM]=4,12," + field + ",desk@example.com,," + field,
        }));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, c.expected);
        EXPECT_EQ(entries[0].comment, c.expected);
        if (c.language == platform::kLanguageJapanese) {
            EXPECT_EQ(entries[0].name2, c.expected);
        }
        const bool named = *c.expected != '\0';
        EXPECT_EQ(m_groups.GetGroupMemberCount(12), named ? 1 : 0);
        if (named) {
            EXPECT_EQ(MemberNames(m_groups, 12), std::vector<std::string>{c.expected});
        }
    }
}

TEST_F(DataFileReadTest, IgnoredLinesChangeNothing) {
    const std::vector<AddressEntry> entries = ReadText(CrLf({
        "// header",
        "[MAIL_ADDR]=1,1,One,one@example.com,c",
        "",
        "// comment=1,9,Comment,c@example.com,c",
        "/[MAIL_ADDR]=1,9,Slash,s@example.com,c",
        "no equals sign at all",
        "[MAIL_ADDR]",
        "=1,9,EmptyKey,e@example.com,c",
        "[FAX_ADDR]=1,9,Fax,f@example.com,c",
        "[mail_addr]=1,9,Lower,l@example.com,c",
        "[MAIL_ADDR] =1,9,Spaced,s@example.com,c",
        " [MAIL_ADDR]=1,9,Indented,i@example.com,c",
        "[mail_addr_gm]=4,1,Lower,l@example.com,",
        "[PC_ADDR_GM] =6,1,Spaced,pc,3",
        "[MAIL_ADDR]=1,2,Two,two@example.com,c",
    }));
    EXPECT_EQ(RegNos(entries), (RegNoList{1, 2}));
    EXPECT_TRUE(m_groups.Records() == book::GroupTable(book::Edition::Standard).Records());
    EXPECT_EQ(m_file.CountEntries(TempPath("read.dat"), book::Side::Mail), 2);
}

// Entries stop at the array's size, but the member lines of the last groups still count.
TEST_F(DataFileReadTest, CapacityStopsEntriesButNotMemberLines) {
    const std::string text = CrLf({
        "// header",
        "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby",
        "",
        "[MAIL_ADDR]=3,12,Sales Team,Weekly list",
        "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,",
        "[MAIL_ADDR_GM]=4,12,Back Desk,back@example.com,",
        "",
        "[MAIL_ADDR]=3,13,Night Team,Late list",
        "[MAIL_ADDR_GM]=4,13,Back Desk,back@example.com,",
    });
    struct Case {
        std::size_t capacity;
        RegNoList regNos;
        std::int32_t kind12;
        std::int32_t kind13;
    } const cases[] = {
        {3, {7, 12, 13}, book::MailGroup, book::MailGroup},
        {2, {7, 12}, book::MailGroup, book::MailGroupMember},
        {0, {}, book::MailGroupMember, book::MailGroupMember},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        m_groups.ResetGroups();
        EXPECT_EQ(RegNos(ReadText(text, book::Side::Mail, c.capacity)), c.regNos);
        ASSERT_TRUE(RecordOf(m_groups, 12) && RecordOf(m_groups, 13));
        EXPECT_EQ(MemberNames(m_groups, 12), (std::vector<std::string>{"Front Desk", "Back Desk"}));
        EXPECT_EQ(MemberNames(m_groups, 13), std::vector<std::string>{"Back Desk"});
        EXPECT_EQ(RecordOf(m_groups, 12)->kind, c.kind12);
        EXPECT_EQ(RecordOf(m_groups, 13)->kind, c.kind13);
    }
}

TEST_F(DataFileReadTest, PathThatIsNoReadableFileReadsNothing) {
    const std::string folder = TempPath("folder");
    std::filesystem::create_directory(folder);
    const std::string fifo = TempPath("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO must not block the reader waiting for a writer.
    for (const std::string& path : {TempPath("missing.dat"), folder, fifo}) {
        SCOPED_TRACE(path);
        std::vector<AddressEntry> entries(4);
        EXPECT_EQ(m_file.ReadBook(path, entries), 0);
        EXPECT_FALSE(booktest::Exists(TempPath("missing.dat")));
    }
    EXPECT_TRUE(m_groups.Records() == book::GroupTable(book::Edition::Standard).Records());
}

}  // namespace
