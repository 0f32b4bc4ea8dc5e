// The reader on every book file kept in the tree, against what it read from them when each dump
// was made: counts, entries and the group table, byte for byte, in both editions and for every
// side. A dump changes only when the reader is meant to read differently; to make the dumps again,
// run the test with BREVIA_WRITE_READ_DUMPS set and review the difference.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BookTestSupport.h"
#include "TestPaths.h"
#include "platform/ProcessLocale.h"

namespace {

using booktest::FixturePath;
using booktest::ReadBytes;

struct Fixture {
    const char* name;  // the dump's name
    const char* path;  // below tests/data
};

constexpr Fixture kFixtures[] = {
    {"sample-book-1033", "book/sample-book-1033.dat"},
    {"sample-book-1041", "book/sample-book-1041.dat"},
    {"parser-edges", "book/parser-edges.dat"},
    {"cli-book1033", "cli/book1033.dat"},
    {"cli-book1033-rewritten", "cli/book1033.rewritten.dat"},
    {"cli-book1041", "cli/book1041.dat"},
    {"cli-badbytes1041", "cli/badbytes1041.dat"},
    {"corpus-japanese", "book/corpus-japanese.dat"},
    {"corpus-oddities", "book/corpus-oddities.dat"},
    {"corpus-old-japanese", "book/corpus-old-japanese.dat"},
    {"corpus-plain", "book/corpus-plain.dat"},
    {"demo-address", "../../demo/address.dat"},
};

std::string DataPath(std::string_view relative) {
    return std::string(BREVIA_TEST_DATA_DIR) + "/" + std::string(relative);
}

// Printable ASCII as it is, every other byte (and the quote and backslash) as \xHH.
std::string Quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "\"";
}

void DumpEntry(std::string& out, const book::AddressEntry& entry) {
    out += "  entry kind=" + std::to_string(entry.kind) + " regNo=" + std::to_string(entry.regNo) +
           " name=" + Quoted(entry.name) + " address=" + Quoted(entry.address) +
           " folderNo=" + std::to_string(entry.folderNo) + " password=" + Quoted(entry.password) +
           " comment=" + Quoted(entry.comment) + " checkLevel=" + std::to_string(entry.checkLevel) +
           " name2=" + Quoted(entry.name2) + "\n";
}

bool IsBlank(const book::GroupMember& member) {
    return member == book::GroupMember{};
}

void DumpGroups(std::string& out, const book::GroupTable& groups) {
    const auto& records = groups.Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const book::GroupRecord& record = records[i];
        if (record == book::GroupRecord{}) {
            continue;
        }
        out += "  record " + std::to_string(i) + " regNo=" + std::to_string(record.regNo) +
               " kind=" + std::to_string(record.kind) +
               " memberCount=" + std::to_string(record.memberCount) +
               " password=" + Quoted(record.password) + "\n";
        for (std::size_t slot = 0; slot < record.members.size(); ++slot) {
            const book::GroupMember& member = record.members[slot];
            if (IsBlank(member)) {
                continue;
            }
            out += "    slot " + std::to_string(slot) + " name=" + Quoted(member.name) +
                   " address=" + Quoted(member.address) + " folderNo=" + Quoted(member.folderNo) +
                   " name2=" + Quoted(member.name2) + "\n";
        }
    }
}

class DataFileFixtureTest : public booktest::BookTest {
protected:
    // Each side as a load reads it: a fresh table, the count, then as many entries.
    std::string DumpReads(const std::string& source, std::uint32_t languageId) {
        UseLanguage(languageId);
        const std::string bytes = ReadBytes(source);
        std::string out = "language " + std::to_string(languageId) + "\n";
        // Numbered as the dumps name them: 0 the whole book, 1 mail, 2 PC.
        const std::pair<int, booktest::OptionalSide> sides[] = {
            {0, std::nullopt}, {1, book::Side::Mail}, {2, book::Side::Pc}};
        for (const auto& [number, side] : sides) {
            const std::string path = TempPath("read-" + std::to_string(number) + ".dat");
            booktest::WriteBytes(path, bytes);
            book::GroupTable groups(book::EditionOf(languageId));
            const book::DataFile file(groups);
            const int count = booktest::CountEntries(file, path, side);
            std::vector<book::AddressEntry> entries(static_cast<std::size_t>(std::max(count, 0)));
            const int read = booktest::ReadBook(file, path, side, entries);
            out += "side " + std::to_string(number) + ": count " + std::to_string(count) +
                   ", read " + std::to_string(read) + "\n";
            for (int i = 0; i < read; ++i) {
                DumpEntry(out, entries[static_cast<std::size_t>(i)]);
            }
            DumpGroups(out, groups);
            EXPECT_EQ(ReadBytes(path), bytes) << "the reader changed the file";
        }
        return out;
    }
};

TEST_F(DataFileFixtureTest, ReadsEveryFixtureAsItsDumpRecords) {
    const char* writeTo = std::getenv("BREVIA_WRITE_READ_DUMPS");
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        const std::string source = DataPath(fixture.path);
        ASSERT_TRUE(booktest::Exists(source)) << source;
        std::string dump;
        for (const std::uint32_t languageId :
             {platform::kLanguageEnglish, platform::kLanguageJapanese}) {
            dump += DumpReads(source, languageId);
        }
        const std::string dumpPath = FixturePath(std::string("read/") + fixture.name + ".txt");
        if (writeTo != nullptr && *writeTo != '\0') {
            booktest::WriteBytes(dumpPath, dump);
            continue;
        }
        ASSERT_TRUE(booktest::Exists(dumpPath)) << dumpPath;
        EXPECT_EQ(dump, ReadBytes(dumpPath));
    }
}

}  // namespace
