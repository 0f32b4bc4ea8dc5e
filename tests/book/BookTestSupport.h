#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "platform/ProcessLocale.h"
#include "support/ByteFiles.h"

namespace booktest {

using testsupport::ModeOf;
using testsupport::ReadBytes;
// Fails the test when the file cannot be written whole.
void WriteBytes(const std::string& path, std::string_view bytes);
bool Exists(const std::string& path);

std::string FixturePath(std::string_view name);
std::string FixtureBytes(std::string_view name);

// Tables of cases name the whole book as no side; these call the overload each case means.
using OptionalSide = std::optional<book::Side>;
int CountEntries(const book::DataFile& file, const std::string& path, OptionalSide side);
int ReadBook(const book::DataFile& file, const std::string& path, OptionalSide side,
             std::span<book::AddressEntry> entries);
// "all", "mail" or "pc", for traces.
std::string SideName(OptionalSide side);

// The lines, each ended with CR LF, as the writer ends them.
std::string CrLf(std::initializer_list<std::string_view> lines);

inline constexpr std::string_view kHeader = "// This is Halvorn Brevia Utility Data.\r\n";
inline constexpr std::string_view kHeaderJa =
    "// This is Halvorn Brevia Utility Data.(v103)\r\n[VERSION]=103\r\n";

book::GroupMember Member(std::string name, std::string address = {}, std::string folderNo = {},
                         std::string name2 = {});
book::AddressEntry Entry(std::uint16_t kind, std::int32_t regNo, std::string name,
                         std::string address = {}, std::string comment = {});

// Second names of the small sample book, in code page 932.
inline constexpr const char* kFrontKana = "\x83\x74\x83\x8d\x83\x93\x83\x67";
inline constexpr const char* kSalesKana = "\x89\x63\x8b\xc6";
inline constexpr const char* kScanKana = "\x83\x58\x83\x4c\x83\x83\x83\x93";
inline constexpr const char* kArchiveKana = "\x95\xdb\x8a\xc7";

// The small sample book of the format description: a mail destination, a mail group holding it,
// a PC destination and a PC group holding that, each with a second name.
std::vector<book::AddressEntry> SampleEntries();
void AddSampleGroups(book::GroupTable& groups);

// Member names of the group in slot order.
std::vector<std::string> MemberNames(const book::GroupTable& groups, std::int32_t regNo);
// The first record with the number; fails the test when there is none.
const book::GroupRecord* RecordOf(const book::GroupTable& groups, std::int32_t regNo);
// Compares two tables record by record, naming the first records that differ.
void ExpectSameTable(const book::GroupTable& actual, const book::GroupTable& expected);

// Every test of the layer runs in its own temp folder, with the process-wide settings the book
// reads pinned: language 1033 with code page 1252, system version 6, both shared roots and the
// machine settings inside the temp folder (so nothing outside it is touched). TearDown puts every
// setting back.
class BookTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the language (the edition of m_groups and m_file, and of CurrentEdition()) and the code
    // page a system of that language runs with.
    void UseLanguage(std::uint32_t languageId);
    book::Edition CurrentEdition() const { return book::EditionOf(m_languageId); }
    static void UseOsVersion(int major, bool isNt = true);

    std::string TempPath(std::string_view name) const;
    std::string AppDataRoot() const { return TempPath("appdata"); }
    std::string DocumentsRoot() const { return TempPath("documents"); }
    std::string SettingsFolder() const { return TempPath("etc"); }
    // Makes Halvorn/Brevia under the root, as an installation would, and returns it.
    static std::string MakeProductFolder(const std::string& root);

    // Reads the file with `m_file`; the result holds the stored entries only.
    std::vector<book::AddressEntry> Read(const std::string& path, OptionalSide side = std::nullopt,
                                         std::size_t capacity = 400);
    // Writes the bytes to a temp file and reads it.
    std::vector<book::AddressEntry> ReadText(std::string_view bytes,
                                             OptionalSide side = std::nullopt,
                                             std::size_t capacity = 400);

    QTemporaryDir m_temp;
    book::GroupTable m_groups{book::Edition::Standard};
    book::DataFile m_file{m_groups};

private:
    std::uint32_t m_languageId = platform::kLanguageEnglish;
    std::uint32_t m_savedCodePage = 0;
    mode_t m_savedUmask = 0;
};

}  // namespace booktest

// Readable failure output; passwords show only their length.
namespace book {
void PrintTo(const AddressEntry& entry, std::ostream* os);
void PrintTo(const GroupMember& member, std::ostream* os);
void PrintTo(const GroupRecord& record, std::ostream* os);
}  // namespace book
