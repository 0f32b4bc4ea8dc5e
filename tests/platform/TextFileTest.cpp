#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "platform/TextFile.h"

using platform::TextFile;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

    static std::vector<std::string> ReadAllLines(platform::LineSource& file) {
        std::vector<std::string> lines;
        std::string line;
        while (file.ReadLine(line)) {
            lines.push_back(line);
        }
        return lines;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TextFileTest, ReadsLinesEndedByCrLfOrLf) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"mixed, last line without end", "one\r\ntwo\nthree", {"one", "two", "three"}},
        {"empty lines", "\r\n\nx\r\n", {"", "", "x"}},
        {"CR CR LF is a lone CR, then CR LF", "a\r\r\n", {"a", ""}},
        {"CR alone ends a line", "one\rtwo\rthree\r", {"one", "two", "three"}},
        {"CR at the very end", "one\r", {"one"}},
        {"NUL bytes", "a\0b\r\n\0\n"s, {"a\0b"s, "\0"s}},
        {"code-page bytes", "\x83\x5C\x81\x40\r\n", {"\x83\x5C\x81\x40"}},
        {"empty file", "", {}},
    };
    const std::string path = PathOf("lines.dat");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        TextFile file;
        ASSERT_TRUE(file.Open(path, TextFile::Mode::Read)) << c.what;
        EXPECT_EQ(ReadAllLines(file), c.lines) << c.what;
        std::string line = "stale";
        EXPECT_FALSE(file.ReadLine(line)) << c.what;
        EXPECT_EQ(line, "") << c.what;
    }
}

TEST_F(TextFileTest, ReadsAHugeLineWhole) {
    const std::string path = PathOf("huge.dat");
    const std::string huge(4 << 20, 'x');
    WriteBytes(path, huge + "\r\nend");
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::Read));
    EXPECT_EQ(ReadAllLines(file), (std::vector<std::string>{huge, "end"}));
}

// The file is read in blocks: a CR LF split between two reads is still one line end, and a file
// read from memory splits exactly as the same bytes read from a file.
TEST_F(TextFileTest, LineEndsAcrossReadBlocksSplitAsInMemory) {
    const std::string path = PathOf("blocks.dat");
    for (const std::size_t first : {std::size_t{65535}, std::size_t{65534}, std::size_t{65536}}) {
        for (const char* end : {"\r\n", "\r", "\n", "\r\r\n"}) {
            SCOPED_TRACE(std::to_string(first) + " " + ::testing::PrintToString(std::string(end)));
            const std::string bytes = std::string(first, 'x') + end + "next" + end;
            WriteBytes(path, bytes);
            TextFile file;
            ASSERT_TRUE(file.Open(path, TextFile::Mode::Read));
            platform::MemoryLines memory(bytes);
            EXPECT_EQ(ReadAllLines(file), ReadAllLines(memory));
        }
    }
}

TEST_F(TextFileTest, WritesEveryLineWithCrLf) {
    using namespace std::string_literals;
    const std::string path = PathOf("out.dat");
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::CreateOrEmpty));
    EXPECT_TRUE(file.WriteLine("one"));
    EXPECT_TRUE(file.WriteLine(""));
    EXPECT_TRUE(file.WriteLine("a\0b"s));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadBytes(path), "one\r\n\r\na\0b\r\n"s);
}

TEST_F(TextFileTest, ModesThatNeedTheFileDoNotCreateIt) {
    const std::string path = PathOf("missing.dat");
    for (TextFile::Mode mode : {TextFile::Mode::Read, TextFile::Mode::ReadWriteExisting}) {
        TextFile file;
        EXPECT_FALSE(file.Open(path, mode));
        EXPECT_FALSE(file.IsOpen());
        std::string line;
        EXPECT_FALSE(file.ReadLine(line));
        EXPECT_FALSE(file.WriteLine("x"));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(platform::IsReadableFile(path));
    EXPECT_FALSE(platform::IsWritableExistingFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(TextFileTest, CreatingModesKeepOrEmptyAnExistingFile) {
    const std::string path = PathOf("book.dat");
    {
        TextFile file;
        ASSERT_TRUE(file.Open(path, TextFile::Mode::ReadWriteCreate));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(path), "");
    }
    WriteBytes(path, "keep\r\n");
    {
        TextFile file;
        ASSERT_TRUE(file.Open(path, TextFile::Mode::ReadWriteCreate));
        EXPECT_EQ(ReadAllLines(file), std::vector<std::string>{"keep"});
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(path), "keep\r\n");
    }
    {
        TextFile file;
        ASSERT_TRUE(file.Open(path, TextFile::Mode::CreateOrEmpty));
        EXPECT_TRUE(ReadAllLines(file).empty());
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(path), "");
    }
    EXPECT_TRUE(platform::IsReadableFile(path));
    EXPECT_TRUE(platform::IsWritableExistingFile(path));
}

TEST_F(TextFileTest, ReadOnlyFileRefusesWrites) {
    const std::string path = PathOf("book.dat");
    WriteBytes(path, "one\r\n");
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::Read));
    EXPECT_FALSE(file.WriteLine("two"));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(ReadBytes(path), "one\r\n");
}

TEST_F(TextFileTest, SwitchesBetweenReadingAndWriting) {
    const std::string path = PathOf("book.dat");
    WriteBytes(path, "one\r\ntwo\r\nthree\r\n");
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::ReadWriteExisting));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "one");
    // Writing continues where reading stopped, not where the read buffer ends.
    EXPECT_TRUE(file.WriteLine("TWO"));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(file.ReadLine(line));
    // After the end has been reached, a write appends.
    EXPECT_TRUE(file.WriteLine("four"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(path), "one\r\nTWO\r\nthree\r\nfour\r\n");
}

TEST_F(TextFileTest, MovingHandsTheOpenFileOver) {
    const std::string path = PathOf("book.dat");
    WriteBytes(path, "one\r\ntwo\r\n");
    TextFile first;
    ASSERT_TRUE(first.Open(path, TextFile::Mode::Read));
    std::string line;
    ASSERT_TRUE(first.ReadLine(line));

    TextFile second(std::move(first));
    EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    ASSERT_TRUE(second.ReadLine(line));
    EXPECT_EQ(line, "two");

    TextFile third;
    ASSERT_TRUE(third.Open(path, TextFile::Mode::Read));
    third = std::move(second);
    EXPECT_FALSE(third.ReadLine(line));
    EXPECT_TRUE(third.Close());
}

TEST_F(TextFileTest, RefusesFoldersAndFifosWithoutBlocking) {
    const std::string folder = PathOf("folder");
    const std::string fifo = PathOf("fifo");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // A FIFO without a writer would block a plain open for good; the alarm turns that into a
    // failed test instead of a hung run.
    ::alarm(20);
    for (const std::string& path : {folder, fifo}) {
        for (TextFile::Mode mode :
             {TextFile::Mode::Read, TextFile::Mode::ReadWriteExisting,
              TextFile::Mode::ReadWriteCreate, TextFile::Mode::CreateOrEmpty}) {
            TextFile file;
            EXPECT_FALSE(file.Open(path, mode)) << path << " mode " << static_cast<int>(mode);
            EXPECT_FALSE(file.IsOpen());
        }
        EXPECT_FALSE(platform::IsReadableFile(path)) << path;
        EXPECT_FALSE(platform::IsWritableExistingFile(path)) << path;
    }
    ::alarm(0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(TextFileTest, WriteThatCannotReachTheFileIsReported) {
    const std::string path = PathOf("full.dat");
    const int reported = testsupport::RunInChild([&] {
        testsupport::LimitFileSize(1000);
        TextFile file;
        if (!file.Open(path, TextFile::Mode::CreateOrEmpty)) {
            return 2;
        }
        bool allWritten = true;
        for (int i = 0; i < 100; ++i) {
            allWritten = file.WriteLine(std::string(99, 'x')) && allWritten;
        }
        const bool closed = file.Close();
        return allWritten && closed ? 1 : 0;
    });
    EXPECT_EQ(reported, 0) << "1: every write and the close claimed success";
}
