#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "book/JoinedBook.h"
#include "book/VersionedJoin.h"

namespace booktest {
namespace {

constexpr std::string_view kPlain = "// This is Halvorn Brevia Utility Data.";
constexpr std::string_view kJa = "// This is Halvorn Brevia Utility Data.(v103)";

using VersionedJoinTest = BookTest;

std::vector<std::string> Lines(std::initializer_list<std::string_view> lines) {
    return {lines.begin(), lines.end()};
}

std::vector<book::CopyLine> Copy(std::initializer_list<std::string_view> lines) {
    std::vector<book::CopyLine> copy;
    for (std::string_view line : lines) {
        copy.push_back({std::string(line), "\r\n"});
    }
    return copy;
}

TEST_F(VersionedJoinTest, OldLinesTakeTheirNameAsSecondNameAndReadTheSame) {
    struct Case {
        const char* line;
        const char* converted;
    } const cases[] = {
        {"[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor",
         "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor,Scan Share"},
        {"[PC_ADDR]=5,30,Archive,86420975,Nightly",
         "[PC_ADDR]=5,30,Archive,86420975,Nightly,Archive"},
        {"[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3",
         "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3,Scan Share"},
        {"[MAIL_ADDR]=1,7,Desk,desk@example.com,Lobby",
         "[MAIL_ADDR]=1,7,Desk,desk@example.com,Lobby,Desk"},
        {"[MAIL_ADDR]=3,12,Sales,Weekly", "[MAIL_ADDR]=3,12,Sales,Weekly,Sales"},
        // An old mail member has no folder number; the new line keeps its place empty.
        {"[MAIL_ADDR_GM]=4,12,Desk,desk@example.com,",
         "[MAIL_ADDR_GM]=4,12,Desk,desk@example.com,,Desk"},
        // Fields past the comment were never read; the second name takes their place.
        {"[PC_ADDR]=2,1,Pc,host,3,Note,left over", "[PC_ADDR]=2,1,Pc,host,3,Note,Pc"},
        // Short lines: missing fields stay empty, a folder number with no comma after it reads 0
        // and leaves its text to the comment, as before.
        {"[PC_ADDR]=2,3,Short", "[PC_ADDR]=2,3,Short,,,,Short"},
        {"[PC_ADDR]=2,21,Scan,host,3", "[PC_ADDR]=2,21,Scan,host,,3,Scan"},
        // The name's bytes are copied as they stand; the reader trims both alike.
        {"[PC_ADDR]=2,4,  Two  Words ,h,1,c", "[PC_ADDR]=2,4,  Two  Words ,h,1,c,  Two  Words "},
        // Other lines are no entries.
        {"// a comment", "// a comment"},
        {"[OTHER]=1,2,3", "[OTHER]=1,2,3"},
        {"no key at all", "no key at all"},
    };
    UseLanguage(1041);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string converted = book::AddSecondName(c.line);
        EXPECT_EQ(converted, c.converted);
        // The Japanese edition reads the old line in an old book as the new one in a new book.
        const std::string oldBook = std::string(kPlain) + "\r\n" + c.line + "\r\n";
        const std::string newBook = std::string(kJa) + "\r\n[VERSION]=103\r\n" + converted + "\r\n";
        book::GroupTable oldGroups(CurrentEdition());
        book::GroupTable newGroups(CurrentEdition());
        WriteBytes(TempPath("old.dat"), oldBook);
        WriteBytes(TempPath("new.dat"), newBook);
        std::vector<book::AddressEntry> oldEntries(4);
        std::vector<book::AddressEntry> newEntries(4);
        oldEntries.resize(static_cast<std::size_t>(
            book::DataFile(oldGroups).ReadBook(TempPath("old.dat"), oldEntries)));
        newEntries.resize(static_cast<std::size_t>(
            book::DataFile(newGroups).ReadBook(TempPath("new.dat"), newEntries)));
        EXPECT_EQ(newEntries, oldEntries);
        ExpectSameTable(newGroups, oldGroups);
    }
}

TEST_F(VersionedJoinTest, HoldsOneVersionLineAndConvertsTheOlderCopy) {
    struct Case {
        const char* what;
        std::vector<book::CopyLine> mail;
        std::vector<std::string> pc;
        std::string joined;
    } const cases[] = {
        {"a Japanese mail copy and a PC copy never stored",
         Copy({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Anna"}),
         Lines({kPlain, "[PC_ADDR]=2,2,Pc,host,3,", "", "// kept"}),
         CrLf({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Anna", "[PC_ADDR]=2,2,Pc,host,3,,Pc",
               "", "// kept"})},
        {"both Japanese: the PC copy's version line goes",
         Copy({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Anna"}),
         Lines({kJa, "[VERSION]=103", "[PC_ADDR]=2,2,Pc,host,3,,Peecee"}),
         CrLf({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Anna",
               "[PC_ADDR]=2,2,Pc,host,3,,Peecee"})},
        {"a plain mail copy and a Japanese PC copy: the mail side is converted",
         Copy({kPlain, "[MAIL_ADDR]=1,1,Ann,a@x,", "[MAIL_ADDR_GM]=4,3,Ann,a@x,"}),
         Lines({kJa, "[VERSION]=103", "[PC_ADDR]=2,2,Pc,host,3,,Peecee"}),
         CrLf({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Ann",
               "[MAIL_ADDR_GM]=4,3,Ann,a@x,,Ann", "[PC_ADDR]=2,2,Pc,host,3,,Peecee"})},
        {"a book that earlier joins left with three version lines",
         Copy({kJa, "[VERSION]=103", "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Anna"}),
         Lines({kJa, "[VERSION]=103", "[VERSION]=103", "[PC_ADDR]=2,2,Pc,host,3,,Peecee"}),
         CrLf({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Anna",
               "[PC_ADDR]=2,2,Pc,host,3,,Peecee"})},
        {"plain copies stay as they are", Copy({kPlain, "[MAIL_ADDR]=1,1,Ann,a@x,"}),
         Lines({kPlain, "[PC_ADDR]=2,2,Pc,host,3,"}),
         CrLf({kPlain, "[MAIL_ADDR]=1,1,Ann,a@x,", "[PC_ADDR]=2,2,Pc,host,3,"})},
        {"lines before a late version line were read old",
         Copy({kJa, "[MAIL_ADDR]=1,1,Ann,a@x,", "[VERSION]=103", "[MAIL_ADDR]=1,2,Bo,b@x,,Bobu"}),
         Lines({kJa}),
         CrLf({kJa, "[VERSION]=103", "[MAIL_ADDR]=1,1,Ann,a@x,,Ann",
               "[MAIL_ADDR]=1,2,Bo,b@x,,Bobu"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(book::JoinVersionedCopies(c.mail, c.pc), c.joined);
    }
}

// A mail copy made by hand keeps its own line ends where nothing changes.
TEST_F(VersionedJoinTest, JoinKeepsTheMailCopysBytesAndReadsBackWithEachCopysSecondNames) {
    UseLanguage(1041);
    const std::string mail = TempPath("mail.tmp");
    const std::string pc = TempPath("pc.tmp");
    WriteBytes(mail, std::string(kJa) + "\n[VERSION]=103\n[MAIL_ADDR]=1,1,Ann,a@x,,Anna\n");
    WriteBytes(pc, std::string(kPlain) + "\r\n[PC_ADDR]=2,2,Pc,host,3,\r\n");
    const std::optional<std::string> joined = JoinWorkingCopies(mail, pc);
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, std::string(kJa) +
                           "\n[VERSION]=103\n[MAIL_ADDR]=1,1,Ann,a@x,,Anna\n"
                           "[PC_ADDR]=2,2,Pc,host,3,,Pc\r\n");
    const std::vector<book::AddressEntry> pcBefore = Read(pc, book::Side::Pc);
    WriteBytes(TempPath("joined.dat"), *joined);
    const std::vector<book::AddressEntry> pcAfter = Read(TempPath("joined.dat"), book::Side::Pc);
    ASSERT_EQ(pcAfter.size(), 1u);
    EXPECT_EQ(pcAfter, pcBefore);
    EXPECT_EQ(pcAfter[0].name2, "Pc");
}

}  // namespace
}  // namespace booktest
