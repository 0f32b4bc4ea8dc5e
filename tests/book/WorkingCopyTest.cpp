#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "book/CAddrConfigDoc.h"
#include "book/DataFile.h"
#include "book/SharedDataFile.h"
#include "book/WorkingCopy.h"
#include "platform/FileTestSupport.h"
#include "platform/ProcessLocale.h"
#include "platform/SystemFacts.h"
#include "support/ScopedEnvironment.h"

namespace {

using booktest::CrLf;
using booktest::Exists;
using booktest::ModeOf;
using booktest::ReadBytes;
using booktest::WriteBytes;

// Every kind of line a data file can hold, with some line ends missing and some keys in another
// letter case.
constexpr std::string_view kMixedBook =
    "// This is Halvorn Brevia Utility Data.(v103)\r\n"
    "[VERSION]=103\r\n"
    "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby\r\n"
    "\r\n"
    "[MAIL_ADDR]=3,12,Sales Team,Weekly list\r\n"
    "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,\r\n"
    "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor\r\n"
    "\r\n"
    "[PC_ADDR]=5,30,Archive Group,1234,Nightly\r\n"
    "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3\r\n"
    "[pc_addr]=2,22,Lower Share,scanpc02,4,x\n"
    "[Mail_Addr]=1,8,Lower Mail,low@example.com,y\n"
    "// a comment\r\n"
    "[OTHER]=kept\r\n"
    "[PC_ADD\r\n"
    "[MAIL_ADDRESS]=z\r\n"
    "\n"
    "last line without end";

class WorkingCopyTest : public booktest::BookTest {
protected:
    // A folder of the test for TMP to name.
    std::string TmpFolder() const {
        const std::string folder = TempPath("tmp");
        std::filesystem::create_directories(folder);
        return folder;
    }
    static void UseTmp(const std::string& folder) { ::setenv("TMP", folder.c_str(), 1); }
    static void ClearTmp() { ::unsetenv("TMP"); }
    // TMP naming a folder of the test, and so the folder every copy goes to.
    std::string UseTmpFolder() const {
        const std::string folder = TmpFolder();
        UseTmp(folder);
        return folder;
    }

    // The copy's path; fails the test when none was made.
    std::string Copy(const std::string& source, book::Side side) const {
        const book::WorkingCopyResult result =
            book::PrepareWorkingCopy(source, side, CurrentEdition());
        EXPECT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.Ok(), result.error.empty()) << result.error;
        return result.path.value_or(std::string());
    }

    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names = testsupport::ListFolder(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    static void ExpectCopyName(const std::string& path, const std::string& folder,
                               const std::string& prefix) {
        const std::filesystem::path copy(path);
        EXPECT_EQ(copy.parent_path(), folder) << path;
        const std::string name = copy.filename().string();
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        // The editor's process and computer follow, so that a later start can tell a dead one's.
        const book::Side side = prefix == "~UAM" ? book::Side::Mail : book::Side::Pc;
        EXPECT_EQ(name.rfind(book::WorkingCopyPrefix(side, ::getpid()), 0), 0u) << name;
        EXPECT_GT(name.size(), prefix.size() + 4) << name;
        EXPECT_EQ(copy.extension(), ".tmp") << name;
        EXPECT_EQ(ModeOf(path), 0600) << path;
    }

    testsupport::ScopedEnvironment m_tmp{"TMP", std::nullopt};
};

TEST_F(WorkingCopyTest, EachSideKeepsAllButTheOtherSidesLines) {
    const std::string shared = MakeProductFolder(AppDataRoot());
    const std::string source = TempPath("book.dat");
    WriteBytes(source, kMixedBook);

    CAddrConfigDoc doc(CurrentEdition());
    const book::WorkingCopyResult mail = doc.PrepareWorkingCopy(source, book::Side::Mail);
    const book::WorkingCopyResult pc = doc.PrepareWorkingCopy(source, book::Side::Pc);
    ASSERT_TRUE(mail.Ok()) << mail.error;
    ASSERT_TRUE(pc.Ok()) << pc.error;
    ExpectCopyName(*mail.path, shared, "~UAM");
    ExpectCopyName(*pc.path, shared, "~UAP");

    // The tags are compared without regard to case and only over eight bytes: "[pc_addr]" goes
    // with the PC lines, "[MAIL_ADDRESS]" with the mail lines, "[PC_ADD" with neither.
    EXPECT_EQ(ReadBytes(*mail.path),
              CrLf({"// This is Halvorn Brevia Utility Data.(v103)", "[VERSION]=103",
                    "[MAIL_ADDR]=1,7,Front Desk,desk@example.com,Lobby",
                    "[MAIL_ADDR]=3,12,Sales Team,Weekly list",
                    "[MAIL_ADDR_GM]=4,12,Front Desk,desk@example.com,",
                    "[Mail_Addr]=1,8,Lower Mail,low@example.com,y", "// a comment", "[OTHER]=kept",
                    "[PC_ADD", "[MAIL_ADDRESS]=z", "last line without end"}));
    EXPECT_EQ(
        ReadBytes(*pc.path),
        CrLf({"// This is Halvorn Brevia Utility Data.(v103)", "[VERSION]=103",
              "[PC_ADDR]=2,21,Scan Share,scanpc01,3,Second floor",
              "[PC_ADDR]=5,30,Archive Group,1234,Nightly",
              "[PC_ADDR_GM]=6,30,Scan Share,scanpc01,3", "[pc_addr]=2,22,Lower Share,scanpc02,4,x",
              "// a comment", "[OTHER]=kept", "[PC_ADD", "last line without end"}));
    EXPECT_EQ(ReadBytes(source), kMixedBook);

    // Read back, each copy holds its side's entries only: keys are exact for the reader.
    std::vector<std::int32_t> numbers;
    for (const book::AddressEntry& entry : Read(*pc.path)) {
        numbers.push_back(entry.regNo);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{21, 30}));
    numbers.clear();
    for (const book::AddressEntry& entry : Read(*mail.path)) {
        numbers.push_back(entry.regNo);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{7, 12}));
}

TEST_F(WorkingCopyTest, EveryCallMakesANewFile) {
    UseTmpFolder();
    const std::string source = TempPath("book.dat");
    WriteBytes(source, kMixedBook);
    const std::string first = Copy(source, book::Side::Mail);
    const std::string second = Copy(source, book::Side::Mail);
    EXPECT_NE(first, second);
    EXPECT_TRUE(Exists(first));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST_F(WorkingCopyTest, AMissingBookIsCreatedWithOnlyItsHeader) {
    struct Case {
        const char* what;
        int major;
        std::uint32_t language;
        std::string_view header;
    } const cases[] = {
        {"kind 2", 6, platform::kLanguageEnglish, booktest::kHeader},
        {"kind 2, Japanese", 6, platform::kLanguageJapanese, booktest::kHeaderJa},
        {"kind 1", 5, platform::kLanguageEnglish, booktest::kHeader},
        {"kind 0", 10, platform::kLanguageEnglish, booktest::kHeader},
        {"kind 3, Japanese", 4, platform::kLanguageJapanese, booktest::kHeaderJa},
    };
    const std::string tmp = TmpFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOsVersion(c.major);
        UseLanguage(c.language);
        const std::optional<std::string> shared = book::GetSharedProductFolder();
        std::string source;
        if (shared) {
            std::filesystem::remove_all(*shared);
            std::filesystem::create_directories(*shared);
            source = *shared + "/address.dat";
        } else {
            // The system temp folder is the copies' own; TMP keeps them inside the test.
            UseTmp(tmp);
            source = TempPath("address.dat");
            std::filesystem::remove(source);
        }
        const std::string mail = Copy(source, book::Side::Mail);
        const std::string pc = Copy(source, book::Side::Pc);
        ClearTmp();
        EXPECT_EQ(ReadBytes(source), c.header);
        EXPECT_EQ(ReadBytes(mail), c.header);
        EXPECT_EQ(ReadBytes(pc), c.header);
        ExpectCopyName(mail, shared.value_or(tmp), "~UAM");
        ExpectCopyName(pc, shared.value_or(tmp), "~UAP");
        if (shared) {
            EXPECT_EQ(Names(*shared).size(), 3u);
        }
        std::filesystem::remove(mail);
        std::filesystem::remove(pc);
    }
}

TEST_F(WorkingCopyTest, CopiesElsewhereLeaveNothingInTheSharedFolder) {
    const std::string shared = MakeProductFolder(AppDataRoot());
    const std::string tmp = UseTmpFolder();
    const std::string source = shared + "/address.dat";
    const std::string mail = Copy(source, book::Side::Mail);
    const std::string pc = Copy(source, book::Side::Pc);
    ExpectCopyName(mail, tmp, "~UAM");
    ExpectCopyName(pc, tmp, "~UAP");
    EXPECT_EQ(Names(shared), std::vector<std::string>{"address.dat"});
    EXPECT_EQ(Names(tmp).size(), 2u);
}

TEST_F(WorkingCopyTest, FileErrorsComeBackAsAResult) {
    std::filesystem::create_directories(TempPath("folder"));
    WriteBytes(TempPath("book.dat"), kMixedBook);
    const std::string tmp = TmpFolder();
    struct Case {
        const char* what;
        int major;
        bool sharedRoot;
        bool productFolder;
        std::string source;
    } const cases[] = {
        {"no product folder for the copy", 6, true, false, TempPath("book.dat")},
        {"no shared root at all", 6, false, false, TempPath("book.dat")},
        {"missing source outside the shared folder", 6, true, true, TempPath("missing.dat")},
        {"source in a missing folder", 10, true, false, TempPath("none/address.dat")},
        {"source is a folder", 10, true, false, TempPath("folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOsVersion(c.major);
        std::filesystem::remove_all(AppDataRoot());
        std::filesystem::create_directories(AppDataRoot());
        platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData,
                                      c.sharedRoot ? AppDataRoot() : "");
        if (c.productFolder) {
            MakeProductFolder(AppDataRoot());
        }
        // Copies of kind 2 go to the shared folder or nowhere; TMP catches any of kind 0.
        if (c.major == 10) {
            UseTmp(tmp);
        } else {
            ClearTmp();
        }
        book::WorkingCopyResult result;
        ASSERT_NO_THROW(result =
                            book::PrepareWorkingCopy(c.source, book::Side::Mail, CurrentEdition()));
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        EXPECT_TRUE(Names(tmp).empty());
        EXPECT_EQ(ReadBytes(TempPath("book.dat")), kMixedBook);
    }
    EXPECT_FALSE(Exists(TempPath("missing.dat")));
    EXPECT_FALSE(Exists(TempPath("none")));
}

TEST_F(WorkingCopyTest, ACopyThatCannotBeCompletedIsRemoved) {
    const std::string tmp = UseTmpFolder();
    const std::string source = TempPath("big.dat");
    std::string book(booktest::kHeader);
    for (int i = 0; i < 4000; ++i) {
        book += "[MAIL_ADDR]=1," + std::to_string(i) + ",Name,mail@example.com,Comment\r\n";
    }
    WriteBytes(source, book);
    // The limit makes the copy's writes fail partway, as a full disk would.
    const int code = testsupport::RunInChild([&] {
        testsupport::LimitFileSize(100000);
        const book::WorkingCopyResult result =
            book::PrepareWorkingCopy(source, book::Side::Mail, CurrentEdition());
        if (result.Ok() || result.error.empty()) {
            return 1;
        }
        return testsupport::ListFolder(tmp).empty() ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace

// The book's folder is open to its group: a link there is read only when it stays in the folder
// and points at a file of the link's owner, so that nobody can have a private file published.
TEST_F(WorkingCopyTest, BookIsReadThroughALinkOnlyWithinItsFolderAndOwner) {
    UseTmpFolder();
    const std::string folder = TempPath("book");
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "/real.dat", CrLf({"// header", "[MAIL_ADDR]=1,1,One,one@x,c"}));
    WriteBytes(TempPath("private.dat"), CrLf({"// header", "[MAIL_ADDR]=1,2,Secret,s@x,c"}));
    std::filesystem::create_symlink("real.dat", folder + "/inside.dat");
    std::filesystem::create_symlink(TempPath("private.dat"), folder + "/outside.dat");
    book::WorkingCopyOptions strict;
    strict.followAnyLink = false;

    EXPECT_TRUE(
        book::PrepareWorkingCopy(folder + "/inside.dat", book::Side::Mail, CurrentEdition(), strict)
            .Ok());
    EXPECT_FALSE(book::PrepareWorkingCopy(folder + "/outside.dat", book::Side::Mail,
                                          CurrentEdition(), strict)
                     .Ok());
    EXPECT_TRUE(
        book::PrepareWorkingCopy(folder + "/outside.dat", book::Side::Mail, CurrentEdition()).Ok())
        << "a file the operator chose is read wherever it lies";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((folder + "/real.dat").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(book::PrepareWorkingCopy(folder + "/inside.dat", book::Side::Mail,
                                              CurrentEdition(), strict)
                         .Ok());
    }
    EXPECT_EQ(testsupport::ListFolder(TempPath("tmp")).size(), 2u) << "failures leave nothing";
}

// A book without a line gives copies that start with the header, so the joined book has one.
TEST_F(WorkingCopyTest, EmptyBookGivesCopiesWithTheHeader) {
    UseTmpFolder();
    const std::string source = TempPath("empty.dat");
    WriteBytes(source, "");
    EXPECT_EQ(ReadBytes(Copy(source, book::Side::Mail)), book::HeaderText(CurrentEdition()));
    EXPECT_EQ(ReadBytes(Copy(source, book::Side::Pc)), book::HeaderText(CurrentEdition()));
    EXPECT_EQ(ReadBytes(source), "");
}

// A kill or a crash leaves both working copies, whole books, behind. The next start of this user
// removes those whose process is gone, and nothing else.
TEST_F(WorkingCopyTest, CopiesOfDeadProcessesOfThisUserAreRemoved) {
    const std::string folder = UseTmpFolder();
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const auto mail = [](pid_t pid) { return book::WorkingCopyPrefix(book::Side::Mail, pid); };
    const auto pc = [](pid_t pid) { return book::WorkingCopyPrefix(book::Side::Pc, pid); };
    const std::string dead = std::to_string(child);
    struct Case {
        std::string name;
        bool kept;
    } const cases[] = {
        {mail(child) + "abc.tmp", false},
        {pc(child) + "abc.tmp", false},
        {mail(::getppid()) + "abc.tmp", true},  // a running process's
        {pc(::getpid()) + "abc.tmp", true},
        {"~UAMabcdefgh.tmp", true},  // a name of another form tells no process
        {"~UAM" + dead + "-abc.tmp", true},
        {"~UAP" + dead + "@0badbeef-abc.tmp", true},  // another computer's
        {mail(child) + "abc.dat", true},
        {"~UAX" + mail(child).substr(4) + "abc.tmp", true},
    };
    for (const Case& c : cases) {
        WriteBytes(folder + "/" + c.name, "book");
    }
    const std::string link = folder + "/" + mail(child) + "link.tmp";
    std::filesystem::create_symlink(folder + "/" + cases[2].name, link);
    const std::string theirs = folder + "/" + pc(child) + "theirs.tmp";
    WriteBytes(theirs, "their book");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(book::RemoveLeftoverWorkingCopies(), asRoot ? 2 : 3);
    for (const Case& c : cases) {
        EXPECT_EQ(Exists(folder + "/" + c.name), c.kept) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Exists(theirs), asRoot);
}

// A copy made straight into a replacement leaves nothing when it is dropped, and replaces the
// name (a link there included) when committed.
TEST_F(WorkingCopyTest, CopyIntoAReplacementIsWholeOrNothing) {
    const std::string tmp = UseTmpFolder();
    const std::string source = TempPath("book.dat");
    WriteBytes(source, kMixedBook);
    const std::string out = tmp + "/mail.dat";
    WriteBytes(TempPath("elsewhere.dat"), "kept");
    std::filesystem::create_symlink(TempPath("elsewhere.dat"), out);
    const std::optional<platform::FilePlace> place = platform::FilePlace::OfName(out);
    ASSERT_TRUE(place.has_value());
    for (bool commit : {false, true}) {
        std::optional<platform::PendingReplacement> pending =
            platform::PendingReplacement::Begin(*place, platform::ReplaceMode::OwnerOnly);
        ASSERT_TRUE(pending.has_value());
        book::WorkingCopyOptions options;
        options.into = &*pending;
        options.createMissing = false;
        const book::WorkingCopyResult result =
            book::PrepareWorkingCopy(source, book::Side::Mail, CurrentEdition(), options);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.path, out);
        if (commit) {
            ASSERT_TRUE(pending->Commit());
        }
        pending.reset();
        EXPECT_EQ(Names(tmp), std::vector<std::string>{"mail.dat"});
        EXPECT_EQ(std::filesystem::is_symlink(out), !commit);
    }
    EXPECT_EQ(ReadBytes(out), ReadBytes(Copy(source, book::Side::Mail)));
    EXPECT_EQ(ReadBytes(TempPath("elsewhere.dat")), "kept");
}
