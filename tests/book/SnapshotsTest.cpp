#include "book/Snapshots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "book/BookSession.h"
#include "book/CAddrConfigDoc.h"
#include "platform/FilePlace.h"
#include "platform/FileTestSupport.h"
#include "support/ScopedEnvironment.h"

namespace {

using book::SnapshotFolder;
using book::SnapshotResult;
using booktest::CrLf;
using booktest::ReadBytes;
using booktest::WriteBytes;

constexpr std::time_t kJan3 = 1798950296;  // 2027-01-03 04:24:56 UTC

const std::string kOtherBook = CrLf(
    {"// This is Halvorn Brevia Utility Data.", "[MAIL_ADDR]=1,9,Other Desk,other@example.com,",
     "[MAIL_ADDR]=1,10,Third Desk,third@example.com,", "[PC_ADDR]=2,40,Other Share,otherpc,1,"});

class SnapshotsTest : public booktest::BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        std::filesystem::create_directories(BookFolder());
        std::filesystem::create_directories(TempPath("copies"));
        m_tmp.emplace("TMP", TempPath("copies"));
        WriteBytes(BookPath(), booktest::FixtureBytes("sample-book-1033.dat"));
        book::SetSnapshotClock([this] { return m_now; });
    }
    void TearDown() override {
        book::SetSnapshotClock({});
        m_session.reset();
        m_document.reset();
        m_tmp.reset();
        BookTest::TearDown();
    }

    std::string BookFolder() const { return TempPath("shared"); }
    std::string BookPath() const { return BookFolder() + "/address.dat"; }
    std::string SnapshotsPath() const { return BookFolder() + "/snapshots"; }
    platform::FilePlace BookPlace() const { return *platform::FilePlace::Resolve(BookPath()); }
    std::vector<std::string> Snapshots() const {
        if (!std::filesystem::exists(SnapshotsPath())) {
            return {};
        }
        std::vector<std::string> names = testsupport::ListFolder(SnapshotsPath());
        std::sort(names.begin(), names.end());
        return names;
    }
    void WriteSetting(const std::string& line) const {
        std::filesystem::create_directories(SettingsFolder() + "/Halvorn");
        WriteBytes(SettingsFolder() + "/Halvorn/Brevia.conf", "[General]\n" + line + "\n");
    }
    void OpenSession() {
        m_document = std::make_unique<CAddrConfigDoc>(CurrentEdition());
        m_session = std::make_unique<book::BookSession>(*m_document);
        ASSERT_EQ(m_session->Open(BookPath()), book::SessionResult::Done);
    }
    std::string Name(std::time_t time) const {
        return book::SnapshotFileName(time, book::ParseSnapshotFileName(Snapshots().front())->user);
    }

    void ExpectPlantedFoldersRefused();

    std::time_t m_now = kJan3;
    bool m_asOtherUser = false;
    std::optional<testsupport::ScopedEnvironment> m_tmp;
    std::unique_ptr<CAddrConfigDoc> m_document;
    std::unique_ptr<book::BookSession> m_session;
};

TEST(SnapshotFileNameTest, NamesTheUtcTimeAndTheUserAndReadsBack) {
    EXPECT_EQ(book::SnapshotFileName(kJan3, "alice"), "address-20270103T042456Z-alice.dat");
    // A name a file name should not carry is written plainly.
    EXPECT_EQ(book::SnapshotFileName(kJan3, "ad/mi n"), "address-20270103T042456Z-ad_mi_n.dat");
    const std::optional<book::SnapshotInfo> info =
        book::ParseSnapshotFileName("address-20270103T042456Z-john-doe.dat");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->time, "2027-01-03 04:24:56");
    EXPECT_EQ(info->user, "john-doe");
    for (const char* other :
         {"address.dat", "address-20270103T042456Z-.dat", "address-20270103T04245xZ-alice.dat",
          "address-20270103T042456Z-a.txt", ".address-20270103T042456Z-alice.dat",
          "address-20270103 042456Z-a.dat"}) {
        EXPECT_FALSE(book::ParseSnapshotFileName(other)) << other;
    }
}

TEST_F(SnapshotsTest, ApplyKeepsTheBookItReplacesSharedLikeTheBook) {
    OpenSession();
    const std::string before = ReadBytes(BookPath());
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    ASSERT_EQ(Snapshots().size(), 1u);
    const std::string snapshot = SnapshotsPath() + "/" + Snapshots().front();
    EXPECT_EQ(ReadBytes(snapshot), before);
    EXPECT_EQ(book::ParseSnapshotFileName(Snapshots().front())->time, "2027-01-03 04:24:56");
    // The book folder's group and nobody else; the folder hands its group down.
    struct stat folder {};
    struct stat file {};
    struct stat bookFolder {};
    ASSERT_EQ(::stat(SnapshotsPath().c_str(), &folder), 0);
    ASSERT_EQ(::stat(snapshot.c_str(), &file), 0);
    ASSERT_EQ(::stat(BookFolder().c_str(), &bookFolder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 02770u);
    EXPECT_EQ(file.st_mode & 07777, 0660u);
    EXPECT_EQ(folder.st_gid, bookFolder.st_gid);
    EXPECT_EQ(file.st_gid, bookFolder.st_gid);
    // The write itself is untouched by it.
    ASSERT_EQ(m_session->WriteBook(), book::SessionResult::Done);
    EXPECT_EQ(ReadBytes(snapshot), before);
}

TEST_F(SnapshotsTest, AnImportKeepsTheBookTheCopiesHold) {
    OpenSession();
    WriteBytes(TempPath("other.dat"), kOtherBook);
    std::vector<book::AddressEntry> mail = {
        booktest::Entry(book::MailAddress, 3, "Unsaved", "unsaved@example.com", "")};
    ASSERT_EQ(m_session->StoreSide(book::Side::Mail, mail), book::SessionResult::Done);
    const std::string held =
        *m_document->JoinedBook(m_session->MailWorkPath(), m_session->PcWorkPath());
    ASSERT_EQ(m_session->KeepCopiesSnapshot(), SnapshotResult::Kept);
    ASSERT_EQ(m_session->ImportBook(TempPath("other.dat")), book::SessionResult::Done);
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(ReadBytes(SnapshotsPath() + "/" + Snapshots().front()), held);
    EXPECT_NE(held.find("Unsaved"), std::string::npos);
}

TEST_F(SnapshotsTest, ListShowsTheNewestFirstWithTheEntriesOfEachSide) {
    OpenSession();
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    m_now += 3600;
    WriteBytes(BookPath(), kOtherBook);
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    // Neither a link nor a folder named like a snapshot is one.
    ASSERT_EQ(::symlink(BookPath().c_str(),
                        (SnapshotsPath() + "/address-20300101T000000Z-x.dat").c_str()),
              0);
    std::filesystem::create_directory(SnapshotsPath() + "/address-20300102T000000Z-x.dat");
    WriteBytes(SnapshotsPath() + "/notes.txt", "kept by hand");

    const std::optional<std::vector<book::SnapshotInfo>> listed = m_session->ListSnapshots();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].time, "2027-01-03 05:24:56");
    EXPECT_EQ((*listed)[0].mailEntries, 2);
    EXPECT_EQ((*listed)[0].pcEntries, 1);
    EXPECT_EQ((*listed)[1].time, "2027-01-03 04:24:56");
    EXPECT_EQ((*listed)[1].mailEntries, 2);  // Front Desk and Sales Team
    EXPECT_EQ((*listed)[1].pcEntries, 2);
}

TEST_F(SnapshotsTest, TwoInOneSecondTakeTheNextSecondAndReplaceNothing) {
    OpenSession();
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    const std::string first = ReadBytes(SnapshotsPath() + "/" + Snapshots().front());
    WriteBytes(BookPath(), kOtherBook);
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    const std::vector<std::string> names = Snapshots();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], Name(kJan3));
    EXPECT_EQ(names[1], Name(kJan3 + 1));
    EXPECT_EQ(ReadBytes(SnapshotsPath() + "/" + names[0]), first);
    EXPECT_EQ(ReadBytes(SnapshotsPath() + "/" + names[1]), kOtherBook);
}

TEST_F(SnapshotsTest, TheNewestAreKeptAsManyAsTheSettingSays) {
    struct Case {
        const char* setting;
        std::size_t kept;
    } const cases[] = {
        {"", 20},
        {"SnapshotsKept=3", 3},
        {"SnapshotsKept=0", 0},
        {"SnapshotsKept=many", 20},
        {"SnapshotsKept=-1", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        std::filesystem::remove_all(SnapshotsPath());
        WriteSetting(c.setting);
        OpenSession();
        for (int i = 0; i < 22; ++i) {
            m_now = kJan3 + 60 * i;
            EXPECT_EQ(m_session->KeepBookSnapshot(),
                      c.kept == 0 ? SnapshotResult::Off : SnapshotResult::Kept);
        }
        const std::vector<std::string> names = Snapshots();
        ASSERT_EQ(names.size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(names.back(), Name(kJan3 + 60 * 21));
            EXPECT_EQ(names.front(), Name(kJan3 + 60 * (22 - static_cast<int>(c.kept))));
        }
        // With snapshots off not even the folder is made.
        EXPECT_EQ(std::filesystem::exists(SnapshotsPath()), c.kept > 0);
    }
}

TEST_F(SnapshotsTest, ASnapshotBeingRestoredIsNotPrunedForTheOneBeforeIt) {
    WriteSetting("SnapshotsKept=2");
    OpenSession();
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    const std::string oldest = Snapshots().front();
    for (int i = 1; i <= 2; ++i) {
        m_now = kJan3 + 60 * i;
        ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    }
    ASSERT_EQ(Snapshots().size(), 2u);
    const std::string chosen = Snapshots().front();  // the older of the two left
    m_now = kJan3 + 600;
    ASSERT_EQ(m_session->KeepCopiesSnapshot(nullptr, chosen), SnapshotResult::Kept);
    const std::vector<std::string> names = Snapshots();
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(std::find(names.begin(), names.end(), chosen) != names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), oldest) == names.end());
    EXPECT_EQ(m_session->ImportSnapshot(chosen), book::SessionResult::Done);
}

TEST_F(SnapshotsTest, ARestoreReadsTheSnapshotAndNeverALinkPutInItsPlace) {
    OpenSession();
    const std::string original = ReadBytes(BookPath());
    ASSERT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    const std::string name = Snapshots().front();
    WriteBytes(TempPath("other.dat"), kOtherBook);
    ASSERT_EQ(m_session->ImportBook(TempPath("other.dat")), book::SessionResult::Done);

    ASSERT_EQ(m_session->ImportSnapshot(name), book::SessionResult::Done);
    EXPECT_NE(ReadBytes(m_session->MailWorkPath()).find("Front Desk"), std::string::npos);

    // Someone of the group swaps the snapshot for a link to a book of their choice.
    const std::string path = SnapshotsPath() + "/" + name;
    std::filesystem::remove(path);
    ASSERT_EQ(::symlink(TempPath("other.dat").c_str(), path.c_str()), 0);
    const std::string mailBefore = m_session->MailWorkPath();
    EXPECT_EQ(m_session->ImportSnapshot(name), book::SessionResult::NoWorkingCopies);
    EXPECT_EQ(m_session->MailWorkPath(), mailBefore);
    // A name of another form is no snapshot, whatever it holds.
    EXPECT_EQ(m_session->ImportSnapshot("../address.dat"), book::SessionResult::NoWorkingCopies);
    EXPECT_EQ(ReadBytes(BookPath()), original);
}

TEST_F(SnapshotsTest, NoBookYetIsNothingToKeep) {
    OpenSession();
    std::filesystem::remove(BookPath());
    EXPECT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::NothingToKeep);
    EXPECT_TRUE(Snapshots().empty());
    const std::optional<std::vector<book::SnapshotInfo>> listed = m_session->ListSnapshots();
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->empty());
}

// What lies at "snapshots" that the editor did not make is refused, and nothing is written
// through it.
TEST_F(SnapshotsTest, APlantedSnapshotsFolderIsRefusedAndNothingGoesThroughIt) {
    ExpectPlantedFoldersRefused();
}

void SnapshotsTest::ExpectPlantedFoldersRefused() {
    struct Case {
        const char* what;
        bool root;  // planted as uid 65534
    } const cases[] = {
        {"a link to a folder", false},
        {"a file", false},
        {"a folder others may write", false},
        {"a folder of another user", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.root != m_asOtherUser) {
            continue;
        }
        std::filesystem::remove_all(SnapshotsPath());
        const std::string elsewhere = TempPath("elsewhere");
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directory(elsewhere);
        const std::string what = c.what;
        if (what == "a link to a folder") {
            ASSERT_EQ(::symlink(elsewhere.c_str(), SnapshotsPath().c_str()), 0);
        } else if (what == "a file") {
            WriteBytes(SnapshotsPath(), "");
        } else {
            ASSERT_TRUE(std::filesystem::create_directory(SnapshotsPath()));
            ASSERT_EQ(::chmod(SnapshotsPath().c_str(), c.root ? 02770 : 0777), 0);
            if (c.root) {
                ASSERT_EQ(::chown(SnapshotsPath().c_str(), 65534, 65534), 0);
            }
        }
        OpenSession();
        std::string error;
        EXPECT_EQ(m_session->KeepBookSnapshot(&error), SnapshotResult::NotKept);
        EXPECT_NE(error.find(SnapshotsPath()), std::string::npos) << error;
        EXPECT_FALSE(m_session->ListSnapshots());
        EXPECT_TRUE(testsupport::ListFolder(elsewhere).empty());
        if (std::filesystem::is_directory(std::filesystem::symlink_status(SnapshotsPath()))) {
            EXPECT_TRUE(testsupport::ListFolder(SnapshotsPath()).empty());
            struct stat info {};
            ASSERT_EQ(::stat(SnapshotsPath().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.root ? 02770u : 0777u);  // not taken over
        }
    }
}

TEST_F(SnapshotsTest, ASnapshotsFolderOfAUserOutsideTheGroupIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a folder to uid 65534";
    }
    m_asOtherUser = true;
    ExpectPlantedFoldersRefused();
}

// One of our own, whatever its mode was, is given the book's sharing.
TEST_F(SnapshotsTest, OurOwnFolderIsGivenTheSharingOfTheBook) {
    ASSERT_TRUE(std::filesystem::create_directory(SnapshotsPath()));
    ASSERT_EQ(::chmod(SnapshotsPath().c_str(), 02750), 0);
    OpenSession();
    EXPECT_EQ(m_session->KeepBookSnapshot(), SnapshotResult::Kept);
    struct stat info {};
    ASSERT_EQ(::stat(SnapshotsPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 02770u);  // ours, so given the book's sharing
}

}  // namespace
