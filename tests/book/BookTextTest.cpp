// The one pass over a book's buffer: its edge cases as tables, each read both ways, in one pass
// (BookText) and through ReadBook into an empty group table, which must agree field for field.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "BookTestSupport.h"
#include "book/BookText.h"
#include "platform/FileIdentity.h"

namespace {

using book::AddressEntry;
using book::BookText;
using booktest::kHeader;
using booktest::OptionalSide;

class BookTextTest : public booktest::BookTest {
protected:
    // Reads the bytes in one pass.
    void Parse(std::string_view bytes, OptionalSide side = std::nullopt) {
        m_text.Bytes().Assign(bytes);
        m_text.Parse(CurrentEdition(), side);
    }

    std::vector<AddressEntry> Entries() const {
        std::vector<AddressEntry> entries;
        for (const book::EntryView& view : m_text.Entries()) {
            entries.push_back(view.ToEntry());
        }
        return entries;
    }

    std::vector<std::string> MemberNames(std::int32_t regNo) const {
        std::vector<std::string> names;
        if (const book::GroupView* group = m_text.FindGroup(regNo)) {
            for (int slot = 0; slot < group->memberCount; ++slot) {
                names.emplace_back(m_text.MemberAt(*group, slot).name);
            }
        }
        return names;
    }

    bool InBuffer(std::string_view field) const {
        const std::string_view bytes = m_text.Bytes().Text();
        return field.data() >= bytes.data() &&
               field.data() + field.size() <= bytes.data() + bytes.size();
    }

    // Reads the bytes both ways and expects the same book: the entries, the group table, what
    // CountEntries counts, and the writer's text of each.
    void ExpectSameAsReadBook(std::string_view bytes, OptionalSide side = std::nullopt) {
        SCOPED_TRACE(booktest::SideName(side));
        Parse(bytes, side);
        const std::string path = TempPath("read.dat");
        booktest::WriteBytes(path, bytes);
        m_groups.ResetGroups();
        std::vector<AddressEntry> read(400);
        read.resize(static_cast<std::size_t>(booktest::ReadBook(m_file, path, side, read)));
        EXPECT_EQ(Entries(), read);

        std::size_t index = 0;
        for (const book::GroupRecord& record : m_groups.Records()) {
            if (record.regNo == 0) {
                continue;
            }
            ASSERT_LT(index, m_text.Groups().size()) << "group " << record.regNo;
            const book::GroupView& group = m_text.Groups()[index++];
            EXPECT_EQ(group.regNo, record.regNo);
            EXPECT_EQ(group.kind, record.kind) << "group " << record.regNo;
            EXPECT_EQ(group.password, record.password) << "group " << record.regNo;
            ASSERT_EQ(group.memberCount, record.memberCount) << "group " << record.regNo;
            for (int slot = 0; slot < group.memberCount; ++slot) {
                const book::MemberView& view = m_text.MemberAt(group, slot);
                const book::GroupMember& member = record.members[static_cast<std::size_t>(slot)];
                EXPECT_EQ(book::GroupMember({std::string(view.name), std::string(view.address),
                                             std::string(view.folderNo), std::string(view.name2)}),
                          member)
                    << "group " << record.regNo << " slot " << slot;
            }
        }
        EXPECT_EQ(index, m_text.Groups().size());

        m_file.SetTouchesSharedFile(false);
        EXPECT_EQ(m_text.EntryLines(book::Side::Mail), m_file.CountEntries(path, book::Side::Mail));
        EXPECT_EQ(m_text.EntryLines(book::Side::Pc), m_file.CountEntries(path, book::Side::Pc));
        EXPECT_EQ(m_text.CountedLines(), m_file.CountEntries(path));
        EXPECT_EQ(m_text.MemberLines(), m_file.CountMemberLines(path));
        EXPECT_EQ(m_file.FormatBook(m_text), m_file.FormatBook(read));
    }

    BookText m_text;
};

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> names;  // of the entries read, in order
};

TEST_F(BookTextTest, LinesEndAtCrLfAtLfAndAtALoneCr) {
    const LineCase cases[] = {
        {"LF", "h\n[MAIL_ADDR]=1,1,A,a,c\n[MAIL_ADDR]=1,2,B,b,c\n", {"A", "B"}},
        {"CR", "h\r[MAIL_ADDR]=1,1,A,a,c\r[MAIL_ADDR]=1,2,B,b,c\r", {"A", "B"}},
        {"CR LF", "h\r\n[MAIL_ADDR]=1,1,A,a,c\r\n[MAIL_ADDR]=1,2,B,b,c\r\n", {"A", "B"}},
        {"mixed",
         "h\r\n[MAIL_ADDR]=1,1,A,a,c\r[MAIL_ADDR]=1,2,B,b,c\n[MAIL_ADDR]=1,3,C,c,c\r\n",
         {"A", "B", "C"}},
        {"CR CR LF: an empty line between", "h\r\r\n[MAIL_ADDR]=1,1,A,a,c\r\r\n", {"A"}},
        {"LF CR: two line ends", "h\n\r[MAIL_ADDR]=1,1,A,a,c\n\r", {"A"}},
        {"last line without an end",
         "h\r\n[MAIL_ADDR]=1,1,A,a,c\r\n[MAIL_ADDR]=1,2,B,b,c",
         {"A", "B"}},
        {"last line ending in a CR", "h\r\n[MAIL_ADDR]=1,2,B,b,c\r", {"B"}},
        {"the header is the first line, even empty", "\r\n[MAIL_ADDR]=1,1,A,a,c", {"A"}},
        {"an entry on the first line is lost",
         "[MAIL_ADDR]=1,1,A,a,c\n[MAIL_ADDR]=1,2,B,b,c",
         {"B"}},
        {"header without an end", "h", {}},
        {"nothing at all", "", {}},
        {"only line ends", "\r\n\r\n\n\r", {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsReadBook(c.text);
        std::vector<std::string> names;
        for (const AddressEntry& entry : Entries()) {
            names.push_back(entry.name);
        }
        EXPECT_EQ(names, c.names);
    }
}

// The scan looks at 64 bytes at a time: every line end and comma must be found wherever it falls,
// a CR LF split between two blocks included.
TEST_F(BookTextTest, LineEndsAndCommasAreFoundAcrossEveryBlockBoundary) {
    // A lead byte of a full-width space anywhere makes the scan look for it on every line.
    for (const std::string_view header : {"h", "h\x81"}) {
        for (const std::string_view end : {"\r\n", "\n", "\r"}) {
            for (std::size_t length = 0; length < 140; ++length) {
                SCOPED_TRACE(testing::Message() << "header " << header.size() << " end "
                                                << end.size() << " length " << length);
                const std::string name(length, 'n');
                std::string text(header);
                text += end;
                text += "[MAIL_ADDR]=1,1," + name + ",a,c";
                text += end;
                text += "[MAIL_ADDR]=1,2,B,b," + name;
                text += end;
                Parse(text);
                ASSERT_EQ(m_text.Entries().size(), 2u);
                EXPECT_EQ(m_text.Entries()[0].name, name);
                EXPECT_EQ(m_text.Entries()[0].address, "a");
                EXPECT_EQ(m_text.Entries()[0].comment, "c");
                EXPECT_EQ(m_text.Entries()[1].regNo, 2);
                EXPECT_EQ(m_text.Entries()[1].comment, name);
            }
        }
    }
}

struct FieldCase {
    const char* name;
    const char* line;
    AddressEntry expected;
};

TEST_F(BookTextTest, FieldsAreTrimmedOnlyWhereAnEdgeIsWhiteSpace) {
    const FieldCase cases[] = {
        {"no white space",
         "[MAIL_ADDR]=1,7,Desk,d@x,Lobby",
         {1, 7, "Desk", "d@x", 0, "", "Lobby", 0, ""}},
        {"spaces and tabs at both edges",
         "[MAIL_ADDR]=1,7, Desk\t,\td@x ,  Lobby  ",
         {1, 7, "Desk", "d@x", 0, "", "Lobby", 0, ""}},
        {"white space inside is kept",
         "[MAIL_ADDR]=1,7,Front  Desk,d@x,a\tb",
         {1, 7, "Front  Desk", "d@x", 0, "", "a\tb", 0, ""}},
        {"vertical tab and form feed",
         "[MAIL_ADDR]=1,7,\x0b\x0c"
         "Desk\x0c,d@x,c",
         {1, 7, "Desk", "d@x", 0, "", "c", 0, ""}},
        {"only white space", "[MAIL_ADDR]=1,7, \t ,d@x,   ", {1, 7, "", "d@x", 0, "", "", 0, ""}},
        {"numbers with blanks, as atol reads them",
         "[PC_ADDR]=2, 21 ,S,h, 3x,c",
         {2, 21, "S", "h", 3, "", "c", 0, ""}},
        {"a number without a comma after it", "[MAIL_ADDR]=1,5", {1, 0, "5", "", 0, "", "", 0, ""}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(kHeader) + c.line + "\r\n";
        ExpectSameAsReadBook(text);
        ASSERT_EQ(Entries().size(), 1u);
        EXPECT_EQ(Entries()[0], c.expected);
        // Nothing needed a copy.
        EXPECT_TRUE(InBuffer(m_text.Entries()[0].name) || m_text.Entries()[0].name.empty());
        EXPECT_TRUE(InBuffer(m_text.Entries()[0].comment) || m_text.Entries()[0].comment.empty());
    }
}

struct WideCase {
    const char* name;
    std::uint32_t language;
    std::string line;
    std::string expectedName;
    bool copied;  // whether the name had to be made anew
};

TEST_F(BookTextTest, FullWidthSpacesAreMadeAsciiOnlyWhereThereAreAny) {
    const WideCase cases[] = {
        {"none in the file", 1041, "[MAIL_ADDR]=1,1,Desk,d@x,c", "Desk", false},
        {"one inside", 1041,
         "[MAIL_ADDR]=1,1,A\x81\x40"
         "B,d@x,c",
         "A  B", true},
        {"at both edges", 1041,
         "[MAIL_ADDR]=1,1,\x81\x40"
         "A\x81\x40,d@x,c",
         "A", true},
        {"nothing else", 1041, "[MAIL_ADDR]=1,1,\x81\x40\x81\x40,d@x,c", "", false},
        {"the lead byte of another character", 1041, "[MAIL_ADDR]=1,1,A\x81\x5b,d@x,c", "A\x81\x5b",
         false},
        {"in another field only", 1041, "[MAIL_ADDR]=1,1,Desk,d@x,c\x81\x40", "Desk", false},
        {"two characters in code page 1252", 1033,
         "[MAIL_ADDR]=1,1,A\x81\x40"
         "B,d@x,c",
         "A\x81\x40"
         "B",
         false},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseLanguage(c.language);
        const std::string text = std::string(kHeader) + c.line + "\r\n";
        ExpectSameAsReadBook(text);
        ASSERT_EQ(m_text.Entries().size(), 1u);
        const std::string_view name = m_text.Entries()[0].name;
        EXPECT_EQ(name, c.expectedName);
        if (!name.empty()) {
            EXPECT_EQ(!InBuffer(name), c.copied);
        }
    }
}

TEST_F(BookTextTest, AHugeLineReadsWhole) {
    const std::string name(1 << 20, 'x');
    std::string commas(100000, ',');
    const std::string text = std::string(kHeader) + "[MAIL_ADDR]=1,1," + name + ",a,c" + commas +
                             "\r\n[PC_ADDR]=2,2,P" + commas + "\r\n[MAIL_ADDR]=1,3," + name +
                             "\r\n";
    for (const std::uint32_t language : {1033u, 1041u}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        ExpectSameAsReadBook(text);
        ASSERT_EQ(m_text.Entries().size(), 3u);
        EXPECT_EQ(m_text.Entries()[0].name.size(), name.size());
        EXPECT_EQ(m_text.Entries()[0].comment, "c");
        EXPECT_EQ(m_text.Entries()[2].name.size(), name.size());
    }
}

TEST_F(BookTextTest, NulAndBinaryBytesAreBytesLikeAnyOther) {
    const std::string line = std::string("[MAIL_ADDR]=1,3,A\0B,\xff\xfe\x00,c\0", 27);
    ExpectSameAsReadBook(std::string(kHeader) + line + "\r\n");
    ASSERT_EQ(m_text.Entries().size(), 1u);
    EXPECT_EQ(m_text.Entries()[0].name, std::string_view("A\0B", 3));
    EXPECT_EQ(m_text.Entries()[0].address, std::string_view("\xff\xfe\0", 3));

    // Noise made of the bytes the format cares about, in every edition and code page.
    std::mt19937 random(7);
    const std::string alphabet = std::string(",=\r\n\x81\x40 /[]0123456789") + '\0';
    const std::string keys[] = {
        "[MAIL_ADDR]=", "[PC_ADDR]=", "[MAIL_ADDR_GM]=", "[PC_ADDR_GM]=", "[VERSION]=", ""};
    for (const std::uint32_t language : {1033u, 1041u}) {
        UseLanguage(language);
        for (int round = 0; round < 40; ++round) {
            std::string text;
            for (int piece = 0; piece < 60; ++piece) {
                text += keys[random() % std::size(keys)];
                for (int i = static_cast<int>(random() % 12); i > 0; --i) {
                    text += random() % 3 == 0 ? static_cast<char>(random() % 256)
                                              : alphabet[random() % alphabet.size()];
                }
            }
            SCOPED_TRACE(testing::Message() << "language " << language << " round " << round);
            for (const OptionalSide side :
                 {OptionalSide(), OptionalSide(book::Side::Mail), OptionalSide(book::Side::Pc)}) {
                ExpectSameAsReadBook(text, side);
            }
        }
    }
}

TEST_F(BookTextTest, MembersOfAGroupWithoutAnEntryMakeItsGroup) {
    const std::string text = booktest::CrLf({
        "h",
        "[PC_ADDR_GM]=6,30,Scan,host,3",
        "[PC_ADDR]=5,30,Archive,1234,Nightly",
        "[MAIL_ADDR_GM]=4,40,Desk,d@x,",
        "[MAIL_ADDR_GM]=4,0,Nobody,n@x,",
        "[MAIL_ADDR]=3,12,Sales,Weekly",
    });
    for (const OptionalSide side :
         {OptionalSide(), OptionalSide(book::Side::Mail), OptionalSide(book::Side::Pc)}) {
        ExpectSameAsReadBook(text, side);
    }
    Parse(text, book::Side::Mail);
    ASSERT_EQ(m_text.Groups().size(), 3u);
    // The member line came first: the group is of the member line's kind, without password.
    EXPECT_EQ(m_text.Groups()[0].regNo, 30);
    EXPECT_EQ(m_text.Groups()[0].kind, 6);
    EXPECT_EQ(m_text.Groups()[0].password, "");
    EXPECT_EQ(m_text.Groups()[1].regNo, 40);
    EXPECT_EQ(m_text.Groups()[1].kind, 4);
    EXPECT_EQ(m_text.Groups()[2].regNo, 12);
    EXPECT_EQ(m_text.Groups()[2].memberCount, 0);
    EXPECT_EQ(m_text.MemberLines(), 3);
    EXPECT_EQ(m_text.Members().size(), 2u);  // group 0 keeps none
}

TEST_F(BookTextTest, InterleavedGroupsEachKeepTheirOwnMembers) {
    std::vector<std::string> lines = {
        "h",
        "[MAIL_ADDR]=3,1,One,c",
        "[MAIL_ADDR]=3,2,Two,c",
        "[MAIL_ADDR_GM]=4,1,A,a@x,",
        "[MAIL_ADDR_GM]=4,2,A,a@x,",
        "[MAIL_ADDR_GM]=4,1,B,b@x,",
        "[MAIL_ADDR_GM]=4,3,C,c@x,",
        "[MAIL_ADDR_GM]=4,2,b,b@x,",
        "[MAIL_ADDR_GM]=4,1,a,a@x,",  // the same member as A: dropped
        "[MAIL_ADDR_GM]=4,2,B,b@x,",  // the same as b
        "[MAIL_ADDR_GM]=4,3,D,d@x,",
    };
    // A group keeps thirty members.
    for (int i = 0; i < 3 * 35; ++i) {
        lines.push_back("[MAIL_ADDR_GM]=4," + std::to_string(1 + i % 3) + ",M" + std::to_string(i) +
                        ",m@x,");
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    ExpectSameAsReadBook(text);
    EXPECT_EQ(MemberNames(1).front(), "A");
    EXPECT_EQ(MemberNames(1)[1], "B");
    EXPECT_EQ(MemberNames(2)[0], "A");
    EXPECT_EQ(MemberNames(2)[1], "b");
    EXPECT_EQ(MemberNames(3)[0], "C");
    EXPECT_EQ(MemberNames(3)[1], "D");
    for (const std::int32_t regNo : {1, 2, 3}) {
        EXPECT_EQ(MemberNames(regNo).size(), std::size_t{book::kMaxMembers}) << regNo;
    }
}

TEST_F(BookTextTest, TheTableHoldsAHundredGroups) {
    std::string text = "h\r\n";
    for (int regNo = 1; regNo <= book::kMaxGroups + 5; ++regNo) {
        text += "[MAIL_ADDR]=3," + std::to_string(regNo) + ",G,c\r\n";
        text += "[MAIL_ADDR_GM]=4," + std::to_string(regNo) + ",A,a@x,\r\n";
    }
    ExpectSameAsReadBook(text);
    EXPECT_EQ(m_text.Groups().size(), std::size_t{book::kMaxGroups});
    EXPECT_EQ(m_text.Entries().size(), std::size_t{book::kMaxGroups + 5});
}

TEST_F(BookTextTest, SecondNamesFollowTheVersionLinesAsTheyCome) {
    UseLanguage(1041);
    const std::string text = booktest::CrLf({
        "h",
        "[MAIL_ADDR]=1,1,Old,o@x,c,ignored",
        "[MAIL_ADDR_GM]=4,9,Old,o@x",
        "[VERSION]=103",
        "[MAIL_ADDR]=1,2,New,n@x,c,second",
        "[MAIL_ADDR_GM]=4,9,New,n@x,,second",
    });
    ExpectSameAsReadBook(text);
    ASSERT_EQ(m_text.Entries().size(), 2u);
    EXPECT_EQ(m_text.Entries()[0].name2, "Old");
    EXPECT_EQ(m_text.Entries()[1].name2, "second");
}

TEST_F(BookTextTest, AFileIsReadOnlyWhileItIsTheWorkingCopyMade) {
    const std::string path = TempPath("copy.dat");
    booktest::WriteBytes(path, std::string(kHeader) + "[MAIL_ADDR]=1,1,A,a,c\r\n");
    const std::optional<platform::FileIdentity> made = platform::IdentityOfPath(path);
    ASSERT_TRUE(made);
    m_file.TrustWorkingCopy(path, *made);
    EXPECT_TRUE(m_file.ReadBookText(path, book::Side::Mail, m_text));
    EXPECT_EQ(m_text.Entries().size(), 1u);

    // Another file put in its place is not read.
    const std::string other = TempPath("other.dat");
    booktest::WriteBytes(other, std::string(kHeader) + "[MAIL_ADDR]=1,2,B,b,c\r\n");
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_FALSE(m_file.ReadBookText(path, book::Side::Mail, m_text));
    EXPECT_TRUE(m_text.Entries().empty());

    // Neither is a folder, nor a missing file.
    EXPECT_FALSE(m_file.ReadBookText(TempPath(""), book::Side::Mail, m_text));
    EXPECT_FALSE(m_file.ReadBookText(TempPath("missing.dat"), book::Side::Mail, m_text));
}

TEST_F(BookTextTest, TheFixtureBooksReadTheSameBothWays) {
    for (const char* name :
         {"corpus-japanese.dat", "corpus-oddities.dat", "corpus-old-japanese.dat",
          "corpus-plain.dat", "parser-edges.dat", "sample-book-1033.dat", "sample-book-1041.dat"}) {
        for (const std::uint32_t language : {1033u, 1041u}) {
            SCOPED_TRACE(testing::Message() << name << " " << language);
            UseLanguage(language);
            const std::string bytes = booktest::FixtureBytes(name);
            for (const OptionalSide side :
                 {OptionalSide(), OptionalSide(book::Side::Mail), OptionalSide(book::Side::Pc)}) {
                ExpectSameAsReadBook(bytes, side);
            }
        }
    }
}

}  // namespace
