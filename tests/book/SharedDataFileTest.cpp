#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "BookTestSupport.h"
#include "book/SharedDataFile.h"
#include "platform/MachineSettings.h"
#include "platform/SystemFacts.h"

namespace {

using booktest::Exists;
using booktest::ModeOf;
using booktest::ReadBytes;
using booktest::WriteBytes;
using platform::TextFile;

class SharedDataFileTest : public booktest::BookTest {
protected:
    // Settings in a folder of their own: a settings file read once is cached by its path.
    void UseSettings(const std::string& folder, const char* text) const {
        platform::SetMachineSettingsFolder(folder);
        if (text != nullptr) {
            std::filesystem::create_directories(folder + "/Halvorn");
            WriteBytes(folder + "/Halvorn/Brevia.conf", text);
        }
    }
    std::string SharedFile(const std::string& root) const {
        return root + "/Halvorn/Brevia/address.dat";
    }
};

TEST_F(SharedDataFileTest, OsKindFollowsTheSystemVersion) {
    struct Case {
        int major;
        bool isNt;
        int kind;
    } const cases[] = {
        {3, true, 3},  {4, true, 3}, {4, false, 0}, {5, true, 1},
        {5, false, 1}, {6, true, 2}, {6, false, 2}, {10, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + (c.isNt ? " NT" : ""));
        UseOsVersion(c.major, c.isNt);
        EXPECT_EQ(book::GetOsKind(), c.kind);
    }
}

TEST_F(SharedDataFileTest, DataFilePathOfTheAllUsersFolders) {
    UseOsVersion(5);
    EXPECT_EQ(book::GetDataFilePath(), SharedFile(DocumentsRoot()));
    UseOsVersion(6);
    EXPECT_EQ(book::GetDataFilePath(), SharedFile(AppDataRoot()));
    // The folder is named, not made.
    EXPECT_FALSE(Exists(AppDataRoot() + "/Halvorn"));

    // A root configured empty names no folder.
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, "");
    EXPECT_EQ(book::GetDataFilePath(), std::nullopt);
    EXPECT_FALSE(book::EnsureSharedDataFile("address.dat", TextFile::Mode::ReadWriteExisting));
}

TEST_F(SharedDataFileTest, DataFilePathOfOtherVersionsIsBesideTheInstalledProgram) {
    struct Case {
        const char* settings;  // nullptr: no settings file
        std::optional<std::string> path;
    } const cases[] = {
        {"[General]\nInstallPath=/opt/halvorn/brevia\n", "/opt/halvorn/brevia/address.dat"},
        {"[General]\nInstallPath=/opt/Halvorn Brevia\n", "/opt/Halvorn Brevia/address.dat"},
        // A folder name may hold a comma; the value is one path, not a list.
        {"[General]\nInstallPath=/opt/halvorn,brevia\n", "/opt/halvorn,brevia/address.dat"},
        {"[General]\nLanguage=1033\n", std::nullopt},
        {"[General]\nInstallPath=\n", std::nullopt},
        {nullptr, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings");
        UseSettings(TempPath("etc" + std::to_string(n++)), c.settings);
        for (int major : {4, 10}) {
            UseOsVersion(major);
            EXPECT_EQ(book::GetDataFilePath(), c.path) << "version " << major;
        }
    }
}

TEST_F(SharedDataFileTest, MissingSharedFileIsCreatedGroupWritableWhateverTheUmask) {
    struct Case {
        int major;
        std::string root;
        mode_t umask;
    } const cases[] = {
        {6, AppDataRoot(), 0},
        {6, AppDataRoot(), 077},
        {5, DocumentsRoot(), 022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + " umask " + std::to_string(c.umask));
        UseOsVersion(c.major);
        booktest::BookTest::MakeProductFolder(c.root);
        std::filesystem::remove(SharedFile(c.root));
        ::umask(c.umask);

        std::optional<TextFile> file =
            book::EnsureSharedDataFile("address.dat", TextFile::Mode::ReadWriteExisting);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(file->IsOpen());
        ASSERT_TRUE(Exists(SharedFile(c.root)));
        const int mode = ModeOf(SharedFile(c.root));
        EXPECT_EQ(mode & (S_IRGRP | S_IWGRP), S_IRGRP | S_IWGRP) << std::oct << mode;
        EXPECT_EQ(mode & S_IWOTH, 0) << std::oct << mode;
        EXPECT_EQ(ReadBytes(SharedFile(c.root)), "");
    }
}

TEST_F(SharedDataFileTest, ExistingSharedFileKeepsItsContents) {
    MakeProductFolder(AppDataRoot());
    WriteBytes(SharedFile(AppDataRoot()), "// header\r\n[MAIL_ADDR]=1,7,Kept,k@example.com,c\r\n");
    const std::string before = ReadBytes(SharedFile(AppDataRoot()));

    // A leading separator in the file name, as the callers write it, names the same file.
    for (const char* name : {"address.dat", "\\address.dat", "/address.dat"}) {
        SCOPED_TRACE(name);
        std::optional<TextFile> file =
            book::EnsureSharedDataFile(name, TextFile::Mode::ReadWriteExisting);
        ASSERT_TRUE(file.has_value());
        std::string line;
        ASSERT_TRUE(file->ReadLine(line));
        EXPECT_EQ(line, "// header");
    }
    EXPECT_EQ(ReadBytes(SharedFile(AppDataRoot())), before);
}

TEST_F(SharedDataFileTest, NothingWithoutProductFolderOrForOtherKinds) {
    // Kinds 1 and 2 without the product folder: the program never makes it.
    for (int major : {5, 6}) {
        UseOsVersion(major);
        EXPECT_FALSE(book::EnsureSharedDataFile("address.dat", TextFile::Mode::ReadWriteExisting))
            << major;
    }
    EXPECT_FALSE(Exists(AppDataRoot() + "/Halvorn"));
    EXPECT_FALSE(Exists(DocumentsRoot() + "/Halvorn"));

    MakeProductFolder(AppDataRoot());
    MakeProductFolder(DocumentsRoot());
    for (int major : {4, 10}) {
        UseOsVersion(major);
        EXPECT_FALSE(book::EnsureSharedDataFile("address.dat", TextFile::Mode::ReadWriteExisting))
            << major;
    }
    EXPECT_FALSE(Exists(SharedFile(AppDataRoot())));
    EXPECT_FALSE(Exists(SharedFile(DocumentsRoot())));
}

TEST_F(SharedDataFileTest, CountAndWriteMakeSureTheSharedFileExists) {
    struct Case {
        int major;
        bool inAppData;
        bool inDocuments;
    } const cases[] = {
        {6, true, false},
        {5, false, true},
        {10, false, false},
        {4, false, false},
    };
    const std::string target = TempPath("book.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        UseOsVersion(c.major);
        for (bool write : {false, true}) {
            SCOPED_TRACE(write ? "WriteBook" : "CountEntries");
            std::filesystem::remove_all(AppDataRoot() + "/Halvorn");
            std::filesystem::remove_all(DocumentsRoot() + "/Halvorn");
            MakeProductFolder(AppDataRoot());
            MakeProductFolder(DocumentsRoot());
            WriteBytes(target, "// header\r\n");
            if (write) {
                EXPECT_TRUE(m_file.WriteBook(target, booktest::SampleEntries()));
            } else {
                EXPECT_EQ(m_file.CountEntries(target), 0);
            }
            EXPECT_EQ(Exists(SharedFile(AppDataRoot())), c.inAppData);
            EXPECT_EQ(Exists(SharedFile(DocumentsRoot())), c.inDocuments);
        }
    }
    // An existing shared file is only opened.
    UseOsVersion(6);
    WriteBytes(SharedFile(AppDataRoot()), "kept\r\n");
    WriteBytes(target, "// header\r\n");
    EXPECT_EQ(m_file.CountEntries(target), 0);
    EXPECT_TRUE(m_file.WriteBook(target, booktest::SampleEntries()));
    EXPECT_EQ(ReadBytes(SharedFile(AppDataRoot())), "kept\r\n");
}

// The shared book is made by a count, group-writable; its header comes with its working copies.
TEST_F(SharedDataFileTest, FirstCountMakesTheSharedBookGroupWritable) {
    MakeProductFolder(AppDataRoot());
    const std::optional<std::string> path = book::GetDataFilePath();
    ASSERT_TRUE(path.has_value());

    EXPECT_EQ(m_file.CountEntries(*path, book::Side::Mail), 0);
    EXPECT_EQ(ReadBytes(*path), "");
    EXPECT_EQ(ModeOf(*path) & (S_IWGRP | S_IWOTH), S_IWGRP);
}

// The folder is open to its group: whatever a member put at the name is neither followed nor
// opened for writing, and no header is ever written through it.
TEST_F(SharedDataFileTest, LinkAtTheSharedFileIsNeitherFollowedNorOpened) {
    MakeProductFolder(AppDataRoot());
    const std::string secret = TempPath("secret.dat");
    WriteBytes(secret, "only the editor's user may read this\r\n");
    std::filesystem::create_symlink(secret, SharedFile(AppDataRoot()));
    for (TextFile::Mode mode :
         {TextFile::Mode::ReadWriteExisting, TextFile::Mode::Read, TextFile::Mode::CreateOrEmpty}) {
        EXPECT_FALSE(book::EnsureSharedDataFile("address.dat", mode));
    }
    WriteBytes(TempPath("book.dat"), "// header\r\n");
    EXPECT_EQ(m_file.CountEntries(TempPath("book.dat")), 0);
    EXPECT_EQ(ReadBytes(secret), "only the editor's user may read this\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(SharedFile(AppDataRoot())));
}

}  // namespace
