#include <filesystem>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "platform/ProcessLocale.h"

namespace {

using booktest::CrLf;
using booktest::ReadBytes;
using booktest::WriteBytes;

class DataFileCountTest : public booktest::BookTest {};

TEST_F(DataFileCountTest, CountsTheSidesEntryLinesOrEveryLineThatIsNotIgnored) {
    const std::string path = TempPath("book.dat");
    WriteBytes(path, CrLf({
                         "// header",
                         "[VERSION]=103",
                         "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby",
                         "",
                         "[MAIL_ADDR]=3,12,Sales Team,Weekly list",
                         "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,",
                         "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor",
                         "[PC_ADDR]=2,22,Tape Share,tapepc,4,Basement",
                         "",
                         "[PC_ADDR]=5,30,Archive Group,1234,Nightly",
                         "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3",
                         "// a comment",
                         "[FAX_ADDR]=1,9,Fax,fax,c",
                         "no equals sign",
                         "[mail_addr]=1,9,Lower,l@example.com,c",
                     }));
    struct Case {
        booktest::OptionalSide side;
        int count;
    } const cases[] = {
        {book::Side::Mail, 2},
        {book::Side::Pc, 3},
        // Every line that is neither empty nor a comment, whatever its key.
        {std::nullopt, 11},
    };
    const std::string before = ReadBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(booktest::SideName(c.side));
        EXPECT_EQ(booktest::CountEntries(m_file, path, c.side), c.count);
    }
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DataFileCountTest, CountMatchesWhatTheReaderStoresForEachSide) {
    const std::string path = booktest::FixturePath("sample-book-1041.dat");
    const std::string copy = TempPath("copy.dat");
    WriteBytes(copy, ReadBytes(path));
    for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
        SCOPED_TRACE(booktest::SideName(side));
        const int count = m_file.CountEntries(copy, side);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(Read(copy, side, static_cast<std::size_t>(count)).size(), 2u);
    }
}

// Counting only reads: the command-line tool counts inputs it must never change.
TEST_F(DataFileCountTest, EmptyOrMissingFileCountsZeroAndIsLeftAsItIs) {
    for (const std::uint32_t language : {platform::kLanguageEnglish, platform::kLanguageJapanese}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        const std::string empty = TempPath("empty" + std::to_string(language) + ".dat");
        const std::string missing = TempPath("missing" + std::to_string(language) + ".dat");
        WriteBytes(empty, "");
        EXPECT_EQ(m_file.CountEntries(empty, book::Side::Mail), 0);
        EXPECT_EQ(m_file.CountEntries(missing), 0);
        EXPECT_EQ(ReadBytes(empty), "");
        EXPECT_FALSE(booktest::Exists(missing));
    }
}

TEST_F(DataFileCountTest, FileWithOnlyAHeaderIsLeftAlone) {
    for (const char* text : {"// header", "// header\r\n", "\r\n", "x"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        const std::string path = TempPath("header.dat");
        WriteBytes(path, text);
        EXPECT_EQ(m_file.CountEntries(path), 0);
        EXPECT_EQ(ReadBytes(path), text);
    }
}

TEST_F(DataFileCountTest, PathThatCannotBeOpenedCountsZeroAndCreatesNothing) {
    const std::string folder = TempPath("folder");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(m_file.CountEntries(folder), 0);
    const std::string inMissingFolder = TempPath("no-such-folder/book.dat");
    EXPECT_EQ(m_file.CountEntries(inMissingFolder), 0);
    EXPECT_FALSE(booktest::Exists(TempPath("no-such-folder")));
}

}  // namespace
