#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"

namespace {

using book::AddressEntry;
using booktest::CrLf;
using booktest::MemberNames;
using booktest::RecordOf;

class DataFileBadInputTest : public booktest::BookTest {
protected:
    // What must hold after any reading, whatever the file held.
    void ExpectSoundTable() const {
        std::set<std::int32_t> numbers;
        for (const book::GroupRecord& record : m_groups.Records()) {
            int inUse = 0;
            for (std::size_t i = 0; i < record.members.size(); ++i) {
                const book::GroupMember& slot = record.members[i];
                if (!slot.InUse()) {
                    continue;
                }
                ++inUse;
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(record.members[j].InUse() &&
                                 platform::MbsICmp(record.members[j].name, slot.name) == 0)
                        << "member twice in group " << record.regNo;
                }
            }
            EXPECT_EQ(record.memberCount, inUse) << "group " << record.regNo;
            if (record.regNo == 0) {
                EXPECT_EQ(inUse, 0) << "members in a free record";
            } else {
                EXPECT_TRUE(numbers.insert(record.regNo).second) << "two records " << record.regNo;
            }
        }
    }

    // The reader and the counter agree for each side, so that an array sized by the count holds
    // exactly what the reader stores.
    void ExpectReadable(const std::string& path) {
        for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
            m_groups.ResetGroups();
            const int count = m_file.CountEntries(path, side);
            ASSERT_GE(count, 0);
            EXPECT_EQ(Read(path, side, static_cast<std::size_t>(count) + 5).size(),
                      static_cast<std::size_t>(count))
                << "side " << booktest::SideName(side);
            ExpectSoundTable();
        }
        m_groups.ResetGroups();
        const int all = m_file.CountEntries(path);
        EXPECT_LE(Read(path, std::nullopt, static_cast<std::size_t>(all)).size(),
                  static_cast<std::size_t>(all));
        ExpectSoundTable();
    }
};

TEST_F(DataFileBadInputTest, RandomBytesReadWithoutHarm) {
    std::mt19937 random(20240611);
    // Pieces of real lines make the noise reach the field readers, not only the key test.
    const std::vector<std::string> pieces = {
        "[MAIL_ADDR]=",
        "[PC_ADDR]=",
        "[MAIL_ADDR_GM]=",
        "[PC_ADDR_GM]=",
        "[VERSION]=",
        "1,",
        "2,",
        "3,",
        "4,",
        "5,",
        "6,",
        "12,",
        "30,",
        "0,",
        "-7,",
        "99999999999,",
        ",",
        ",,",
        "=",
        "/",
        "\r\n",
        "\n",
        "\r",
        "\x81\x40",
        "\x81",
        "\x83\x41",
        " ",
        "\t",
        "Name",
        "Ann",
        "ann",
        "ANN",
        std::string(1, '\0'),
    };
    for (std::uint32_t language : {platform::kLanguageEnglish, platform::kLanguageJapanese}) {
        UseLanguage(language);
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE("language " + std::to_string(language) + " round " +
                         std::to_string(round));
            std::string text;
            if (round % 3 == 0) {
                std::uniform_int_distribution<int> byte(0, 255);
                text.resize(4096);
                for (char& c : text) {
                    c = static_cast<char>(byte(random));
                }
            } else {
                std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
                for (int i = 0; i < 2000; ++i) {
                    text += pieces[pick(random)];
                }
            }
            const std::string path = TempPath("noise.dat");
            booktest::WriteBytes(path, text);
            ExpectReadable(path);
        }
    }
}

TEST_F(DataFileBadInputTest, NulBytesEndNothingButTheirOwnField) {
    const std::string nul(1, '\0');
    const std::string text = "// head" + nul + "er\r\n" +
                             CrLf({
                                 "[MAIL_ADDR]=1,7,Na" + nul + "me,desk@example.com,Lobby",
                                 nul + nul + nul,
                                 "[MAIL_ADDR" + nul + "]=1,8,Hidden,h@example.com,c",
                                 "[MAIL_ADDR_GM]=4,12,Fr" + nul + "ont,desk@example.com,",
                                 "[MAIL_ADDR]=1,9,After,after@example.com,c",
                             });
    const std::vector<AddressEntry> entries = ReadText(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].regNo, 7);
    EXPECT_EQ(entries[0].name.substr(0, 2), "Na");
    EXPECT_EQ(entries[0].address, "desk@example.com");
    EXPECT_EQ(entries[0].comment, "Lobby");
    EXPECT_EQ(entries[1].regNo, 9);
    EXPECT_EQ(entries[1].name, "After");
    EXPECT_EQ(m_groups.GetGroupMemberCount(12), 1);
    ExpectReadable(TempPath("read.dat"));

    booktest::WriteBytes(TempPath("nul.dat"), std::string(5000, '\0'));
    ExpectReadable(TempPath("nul.dat"));
}

TEST_F(DataFileBadInputTest, MegabyteLinesAreReadThrough) {
    const std::size_t kMegabyte = 1 << 20;
    struct Case {
        std::uint32_t language;
        std::string line;
        std::size_t entries;  // stored from the big line
        int mailLines;        // counted for the mail side, the last normal line included
    } const cases[] = {
        {platform::kLanguageEnglish,
         "[MAIL_ADDR]=1,1," + std::string(kMegabyte, 'n') + ",big@example.com,c", 1, 2},
        {platform::kLanguageEnglish, std::string(kMegabyte, 'x'), 0, 1},
        {platform::kLanguageEnglish, "/" + std::string(kMegabyte, '='), 0, 1},
        {platform::kLanguageEnglish, "[PC_ADDR]=" + std::string(kMegabyte, ','), 1, 1},
        {platform::kLanguageJapanese, "[MAIL_ADDR]=1,1," + std::string(kMegabyte, '\x81'), 1, 2},
        {platform::kLanguageJapanese,
         "[MAIL_ADDR_GM]=4,12," +
             [] {
                 std::string spaces;
                 for (std::size_t i = 0; i < kMegabyte / 2; ++i) {
                     spaces += "\x81\x40";
                 }
                 return spaces;
             }() +
             ",a,",
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        UseLanguage(c.language);
        m_groups.ResetGroups();
        const std::vector<AddressEntry> entries = ReadText(
            CrLf({"// header", c.line, "[MAIL_ADDR]=1,2,Normal,normal@example.com,after"}));
        ASSERT_EQ(entries.size(), c.entries + 1);
        EXPECT_EQ(entries.back().name, "Normal");
        EXPECT_EQ(entries.back().comment, "after");
        EXPECT_EQ(m_file.CountEntries(TempPath("read.dat"), book::Side::Mail), c.mailLines);
    }
    // The last case: a name made only of full-width spaces is no member.
    ASSERT_TRUE(RecordOf(m_groups, 12));
    EXPECT_EQ(m_groups.GetGroupMemberCount(12), 0);
}

TEST_F(DataFileBadInputTest, LoneLeadByteStaysInItsOwnField) {
    UseLanguage(platform::kLanguageJapanese);
    const std::vector<AddressEntry> entries = ReadText(
        "// header\r\n[VERSION]=103\r\n"
        "[MAIL_ADDR]=1,7,Name\x82,desk\x81,Lobby\x83,Kana\x83\r\n"
        "[MAIL_ADDR_GM]=4,12,Front\x81,desk@example.com,,\x81\r\n"
        "[MAIL_ADDR]=1,8,Last,last@example.com,c,\x81");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Name\x82");
    EXPECT_EQ(entries[0].address, "desk\x81");
    EXPECT_EQ(entries[0].comment, "Lobby\x83");
    EXPECT_EQ(entries[0].name2, "Kana\x83");
    EXPECT_EQ(entries[1].name2, "\x81");
    ASSERT_TRUE(RecordOf(m_groups, 12));
    EXPECT_EQ(RecordOf(m_groups, 12)->members[0],
              booktest::Member("Front\x81", "desk@example.com", "", "\x81"));
}

TEST_F(DataFileBadInputTest, LineEndsOtherThanCrLf) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::int32_t> regNos;
    } const cases[] = {
        {"LF", "// header\n[MAIL_ADDR]=1,1,One,one@x,c\n\n[MAIL_ADDR]=1,2,Two,two@x,c\n", {1, 2}},
        {"mixed",
         "// header\r\n[MAIL_ADDR]=1,1,One,one@x,c\n[MAIL_ADDR]=1,2,Two,two@x,c\r\n",
         {1, 2}},
        {"CR CR LF", "// header\r\r\n[MAIL_ADDR]=1,1,One,one@x,c\r\r\n", {1}},
        // An old Mac tool ends lines with CR alone: the book must not read as empty.
        {"no end on the last line", "// header\r\n[MAIL_ADDR]=1,1,One,one@x,c", {1}},
        {"CR", "// header\r[MAIL_ADDR]=1,1,One,one@x,c\r[MAIL_ADDR]=1,2,Two,two@x,c\r", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<AddressEntry> entries = ReadText(c.text);
        std::vector<std::int32_t> regNos;
        for (const AddressEntry& entry : entries) {
            regNos.push_back(entry.regNo);
            EXPECT_EQ(entry.comment, "c");
        }
        EXPECT_EQ(regNos, c.regNos);
        EXPECT_EQ(m_file.CountEntries(TempPath("read.dat"), book::Side::Mail),
                  static_cast<int>(c.regNos.size()));
        EXPECT_EQ(booktest::ReadBytes(TempPath("read.dat")), c.text) << "the count rewrote it";
    }
}

TEST_F(DataFileBadInputTest, Utf8FilesReadAsTheirBytes) {
    const std::string mueller = "M\xc3\xbcller";           // UTF-8 of a German name
    const std::string tokyo = "\xe6\x9d\xb1\xe4\xba\xac";  // UTF-8 of a place name
    const std::string lines = CrLf({
        "[MAIL_ADDR]=1,1," + mueller + ",m@example.com," + tokyo,
        "[PC_ADDR]=2,2," + tokyo + ",pc," + "3,\xe3\x80\x80" + mueller + "\xe3\x80\x80",
    });
    struct Case {
        std::uint32_t language;
        std::string header;
    } const cases[] = {
        {platform::kLanguageEnglish, "\xef\xbb\xbf// This is Halvorn Brevia Utility Data.\r\n"},
        {platform::kLanguageEnglish, "// This is Halvorn Brevia Utility Data.\r\n"},
        {platform::kLanguageJapanese, "\xef\xbb\xbf// This is Halvorn Brevia Utility Data.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.header.substr(0, 3)) + " " +
                     std::to_string(c.language));
        UseLanguage(c.language);
        m_groups.ResetGroups();
        const std::vector<AddressEntry> entries = ReadText(c.header + lines);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, mueller);
        EXPECT_EQ(entries[0].comment, tokyo);
        EXPECT_EQ(entries[1].name, tokyo);
        EXPECT_EQ(entries[1].folderNo, 3);
        // The ideographic space of UTF-8 is no full-width space of code page 932.
        EXPECT_EQ(entries[1].comment, "\xe3\x80\x80" + mueller + "\xe3\x80\x80");
        ExpectReadable(TempPath("read.dat"));
    }
}

TEST_F(DataFileBadInputTest, OutOfRangeNumbersSaturateOrTruncate) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* line;
        std::int32_t regNo;
        std::uint16_t folderNo;
    } const cases[] = {
        {"[MAIL_ADDR]=1,99999999999999999999,N,a,c", kMax, 0},
        {"[MAIL_ADDR]=1,2147483648,N,a,c", kMax, 0},
        {"[MAIL_ADDR]=1,-99999999999,N,a,c", kMin, 0},
        {"[PC_ADDR]=2,1,N,a,65536,c", 1, 0},
        {"[PC_ADDR]=2,1,N,a,65539,c", 1, 3},
        {"[PC_ADDR]=2,1,N,a,70000,c", 1, 4464},
        {"[PC_ADDR]=2,1,N,a,-1,c", 1, 65535},
        {"[PC_ADDR]=2,1,N,a,99999999999,c", 1, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<AddressEntry> entries = ReadText(CrLf({"// header", c.line}));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].regNo, c.regNo);
        EXPECT_EQ(entries[0].folderNo, c.folderNo);
        EXPECT_EQ(entries[0].comment, "c");
    }

    m_groups.ResetGroups();
    ReadText(CrLf({"// header", "[MAIL_ADDR_GM]=4,99999999999,Ann,ann@example.com,",
                   "[PC_ADDR_GM]=6,-99999999999,Share,pc,70000"}));
    EXPECT_EQ(MemberNames(m_groups, kMax), std::vector<std::string>{"Ann"});
    ASSERT_TRUE(RecordOf(m_groups, kMin));
    // A member's folder is text and is kept as written.
    EXPECT_EQ(RecordOf(m_groups, kMin)->members[0].folderNo, "70000");
}

}  // namespace
