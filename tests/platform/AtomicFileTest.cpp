#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/FilePlace.h"

using testsupport::ListFolder;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    std::string Folder() const { return m_dir.path().toStdString(); }
    std::string PathOf(const char* name) const { return Folder() + "/" + name; }

    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    void TearDown() override { platform::SetBeforeReplaceHook(nullptr); }

    QTemporaryDir m_dir;
};

constexpr uid_t kOtherUser = 65534;

// Runs `body` as the other user in a child, as a member of the book's group would act; the
// folder is opened to that user first. Its result, or -1 when it could not become that user.
template <typename Body>
int AsOtherUser(const std::string& folder, Body body) {
    ::chmod(folder.c_str(), 0777);
    return testsupport::RunInChild([&] {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
            return 255;
        }
        return body();
    });
}

}  // namespace

TEST_F(AtomicFileTest, ReplacesTheContentsAndLeavesNothingBeside) {
    const std::string path = PathOf("address.dat");
    WriteBytes(path, "old contents that are longer than the new ones\r\n");
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new\r\n", &error)) << error;
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(ListFolder(Folder()), std::vector<std::string>{"address.dat"});

    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "", &error)) << error;
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfAnExistingFile) {
    const std::string path = PathOf("address.dat");
    for (mode_t mode : {0600, 0640, 0664, 0666}) {
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new", &error)) << error;
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    }
}

TEST_F(AtomicFileTest, NewFileIsGroupWritableButNotWorldWritable) {
    const std::string path = PathOf("address.dat");
    // The shared book must be writable by the group even under a restrictive umask.
    const mode_t savedMask = ::umask(077);
    std::string error;
    const bool written = platform::ReplaceFileAtomically(path, "new\r\n", &error);
    ::umask(savedMask);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    const mode_t mode = ModeOf(path);
    EXPECT_EQ(mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP), S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP)
        << std::oct << mode;
    EXPECT_EQ(mode & S_IWOTH, 0u) << std::oct << mode;
}

TEST_F(AtomicFileTest, FailsInAMissingFolderAndCreatesNothing) {
    const std::string missing = PathOf("missing");
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileAtomically(missing + "/address.dat", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(ListFolder(Folder()).empty());
}

TEST_F(AtomicFileTest, FailureMidWriteLeavesTheOldFileWhole) {
    const std::string path = PathOf("address.dat");
    std::string old;
    for (int i = 0; i < 200; ++i) {
        old += "[MAIL_ADDR]=1," + std::to_string(i) + ",Name,name@example.com,\r\n";
    }
    // A small text fails only when it is flushed at the end; a large one fails while written.
    for (std::size_t size : {std::size_t{3000}, std::size_t{1} << 20}) {
        WriteBytes(path, old);
        const int result = testsupport::RunInChild([&] {
            testsupport::LimitFileSize(2048);
            std::string error;
            const bool replaced =
                platform::ReplaceFileAtomically(path, std::string(size, 'n'), &error);
            return replaced ? 1 : error.empty() ? 2 : 0;
        });
        EXPECT_EQ(result, 0) << size << " bytes; 1: claimed success, 2: no error text";
        const std::string now = ReadBytes(path);
        EXPECT_EQ(now.size(), old.size()) << size << " bytes";
        EXPECT_TRUE(now == old) << size << " bytes: the old file changed";
        EXPECT_EQ(ListFolder(Folder()), std::vector<std::string>{"address.dat"}) << size;
    }
}

// A kill between writing and renaming leaves a whole copy of the book under the replacement's
// name; the next start clears those of its own user that are older than itself.
TEST_F(AtomicFileTest, LeftoversOfOwnOlderReplacementsAreCleared) {
    const std::string path = PathOf("address.dat");
    WriteBytes(path, "book\r\n");
    const std::string prefix = Folder() + "/" + platform::LeftoverReplacementPrefix("address.dat");
    EXPECT_EQ(prefix, Folder() + "/.address.dat.brevia-new-");
    const std::time_t now = std::time(nullptr);
    struct Case {
        const char* suffix;
        std::time_t age;
        bool kept;
    } const cases[] = {
        {"old", 60, false},
        {"young", -60, true},  // a replacement still being written by a live process
    };
    for (const Case& c : cases) {
        WriteBytes(prefix + c.suffix, "book\r\n");
        const timeval times[2] = {{now - c.age, 0}, {now - c.age, 0}};
        ASSERT_EQ(::utimes((prefix + c.suffix).c_str(), times), 0);
    }
    WriteBytes(PathOf("unrelated.brevia-new-x"), "");
    std::filesystem::create_symlink(path, prefix + "link");
    const timeval old[2] = {{now - 60, 0}, {now - 60, 0}};
    ASSERT_EQ(::lutimes((prefix + "link").c_str(), old), 0);
    if (::geteuid() == 0) {
        WriteBytes(prefix + "theirs", "");
        ASSERT_EQ(::chown((prefix + "theirs").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::utimes((prefix + "theirs").c_str(), old), 0);
    }

    EXPECT_EQ(platform::RemoveLeftoverReplacements(path, now), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(prefix + c.suffix), c.kept) << c.suffix;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(prefix + "link"));
    EXPECT_TRUE(std::filesystem::exists(PathOf("unrelated.brevia-new-x")));
    EXPECT_EQ(std::filesystem::exists(prefix + "theirs"), ::geteuid() == 0);
    EXPECT_EQ(ReadBytes(path), "book\r\n");
}

// The name itself is replaced when asked: a link planted there is never written through.
TEST_F(AtomicFileTest, ReplacingTheNameLeavesWhatALinkPointedToAlone) {
    const std::string target = PathOf("target.dat");
    const std::string link = PathOf("copy.tmp");
    WriteBytes(target, "theirs\r\n");
    std::filesystem::create_symlink(target, link);
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileAtomically(link, "ours\r\n", &error, nullptr,
                                                platform::LinkRule::Replace))
        << error;
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(link), "ours\r\n");
    EXPECT_EQ(ReadBytes(target), "theirs\r\n");
}

// Which link a place follows: only one of root or of this user, in one step to a file of the
// link's owner in the link's own folder. Any other leaves the name itself as the place.
TEST_F(AtomicFileTest, PlaceFollowsOnlyATrustedLinkWithinItsFolder) {
    std::filesystem::create_directory(PathOf("elsewhere"));
    WriteBytes(PathOf("real.dat"), "real");
    WriteBytes(PathOf("elsewhere/outside.dat"), "outside");
    std::filesystem::create_symlink("real.dat", PathOf("inside.dat"));
    std::filesystem::create_symlink("inside.dat", PathOf("chain.dat"));
    std::filesystem::create_symlink(PathOf("real.dat"), PathOf("absolute.dat"));
    std::filesystem::create_symlink(PathOf("elsewhere/outside.dat"), PathOf("out.dat"));
    std::filesystem::create_symlink("missing.dat", PathOf("dangling.dat"));
    struct Case {
        const char* name;
        const char* placeName;
    } const cases[] = {
        {"real.dat", "real.dat"},     {"none.dat", "none.dat"}, {"inside.dat", "real.dat"},
        {"chain.dat", "chain.dat"},   {"out.dat", "out.dat"},   {"dangling.dat", "dangling.dat"},
        {"absolute.dat", "real.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<platform::FilePlace> place =
            platform::FilePlace::Resolve(PathOf(c.name));
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->Name(), c.placeName);
        EXPECT_EQ(place->FolderPath(), Folder());
    }
    EXPECT_FALSE(platform::FilePlace::Resolve(PathOf("missing/address.dat")));

    if (::geteuid() != 0) {
        return;
    }
    // Another user's link, or a link of ours to another user's file, is not followed.
    ASSERT_EQ(::lchown(PathOf("inside.dat").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(platform::FilePlace::Resolve(PathOf("inside.dat"))->Name(), "inside.dat");
    std::filesystem::create_symlink("theirs.dat", PathOf("to-theirs.dat"));
    WriteBytes(PathOf("theirs.dat"), "theirs");
    ASSERT_EQ(::chown(PathOf("theirs.dat").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(platform::FilePlace::Resolve(PathOf("to-theirs.dat"))->Name(), "to-theirs.dat");
}

// A member of the group links the name to a file of the writer's (in the folder or not): the
// link goes, and the file it pointed to keeps what it held.
TEST_F(AtomicFileTest, LinkOfAnotherUserIsReplacedNotWrittenThrough) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    WriteBytes(PathOf("mine.dat"), "mine\r\n");
    std::filesystem::create_directory(PathOf("home"));
    WriteBytes(PathOf("home/.profile"), "profile\r\n");
    for (const char* target : {"mine.dat", "home/.profile"}) {
        SCOPED_TRACE(target);
        const std::string link = PathOf("address.dat");
        std::filesystem::remove(link);
        const std::string to = PathOf(target);
        ASSERT_EQ(
            AsOtherUser(Folder(), [&] { return ::symlink(to.c_str(), link.c_str()) == 0 ? 0 : 1; }),
            0);
        std::string error;
        ASSERT_TRUE(platform::ReplaceFileAtomically(link, "book\r\n", &error)) << error;
        EXPECT_FALSE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadBytes(link), "book\r\n");
    }
    EXPECT_EQ(ReadBytes(PathOf("mine.dat")), "mine\r\n");
    EXPECT_EQ(ReadBytes(PathOf("home/.profile")), "profile\r\n");
}

// The place is decided once; whatever is put at the name between every check and the rename, a
// link included, is replaced as a name.
TEST_F(AtomicFileTest, LinkSwappedInJustBeforeTheRenameIsReplaced) {
    const std::string book = PathOf("address.dat");
    const std::string secret = PathOf("secret.dat");
    WriteBytes(book, "old\r\n");
    WriteBytes(secret, "secret\r\n");
    const std::optional<platform::FilePlace> place = platform::FilePlace::Resolve(book);
    ASSERT_TRUE(place.has_value());
    int swaps = 0;
    platform::SetBeforeReplaceHook([&](const std::string& name) {
        EXPECT_EQ(name, "address.dat");
        const auto swap = [&] {
            return ::unlink(book.c_str()) == 0 && ::symlink(secret.c_str(), book.c_str()) == 0 ? 0
                                                                                               : 1;
        };
        // As the other user where the tests can be one, else as ourselves.
        EXPECT_EQ(::geteuid() == 0 ? AsOtherUser(Folder(), swap) : swap(), 0);
        ++swaps;
    });
    std::string error;
    ASSERT_TRUE(
        platform::ReplaceFileAtomically(*place, "new\r\n", platform::ReplaceMode::Keep, &error))
        << error;
    EXPECT_EQ(swaps, 1);
    EXPECT_FALSE(std::filesystem::is_symlink(book));
    EXPECT_EQ(ReadBytes(book), "new\r\n");
    EXPECT_EQ(ReadBytes(secret), "secret\r\n");
    EXPECT_EQ(ListFolder(Folder()).size(), 2u);
}

// A writer killed at any point before the rename leaves no file behind: the new file has no name
// until it replaces the old one.
TEST_F(AtomicFileTest, KillBeforeTheRenameLeavesNothingBeside) {
    const std::string book = PathOf("address.dat");
    WriteBytes(book, "old\r\n");
    const int written = testsupport::RunInChild([&] {
        std::optional<platform::PendingReplacement> pending =
            platform::PendingReplacement::Begin(*platform::FilePlace::Resolve(book));
        if (!pending || !pending->Write(std::string(1 << 20, 'n'))) {
            return 1;
        }
        ::raise(SIGKILL);
        return 2;
    });
    EXPECT_EQ(written, 128 + SIGKILL);
    const int committing = testsupport::RunInChild([&] {
        platform::SetBeforeReplaceHook([](const std::string&) { ::raise(SIGKILL); });
        return platform::ReplaceFileAtomically(book, "new\r\n") ? 0 : 1;
    });
    EXPECT_EQ(committing, 128 + SIGKILL);
    EXPECT_EQ(ListFolder(Folder()), std::vector<std::string>{"address.dat"});
    EXPECT_EQ(ReadBytes(book), "old\r\n");
}

TEST_F(AtomicFileTest, ModeOfTheReplacementFollowsWhatItReplaces) {
    const std::string book = PathOf("address.dat");
    struct Case {
        platform::ReplaceMode mode;
        int before;  // -1: no file
        int after;
    } const cases[] = {
        {platform::ReplaceMode::Shared, 0666, 0664},
        {platform::ReplaceMode::Shared, 0600, 0660},
        {platform::ReplaceMode::Shared, -1, 0664},
        {platform::ReplaceMode::OwnerOnly, 0664, 0600},
        {platform::ReplaceMode::OwnerOnly, -1, 0600},
        {platform::ReplaceMode::Keep, 0640, 0640},
        {platform::ReplaceMode::Keep, -1, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.before));
        std::filesystem::remove(book);
        if (c.before >= 0) {
            WriteBytes(book, "old");
            ASSERT_EQ(::chmod(book.c_str(), static_cast<mode_t>(c.before)), 0);
        }
        std::string error;
        ASSERT_TRUE(platform::ReplaceFileAtomically(*platform::FilePlace::Resolve(book), "new",
                                                    c.mode, &error))
            << error;
        EXPECT_EQ(ModeOf(book), static_cast<mode_t>(c.after)) << std::oct << ModeOf(book);
    }
    if (::geteuid() == 0) {
        // Another user's file lends no execute or world-write bit.
        ASSERT_EQ(::chmod(book.c_str(), 04777), 0);
        ASSERT_EQ(::chown(book.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_TRUE(platform::ReplaceFileAtomically(book, "new"));
        EXPECT_EQ(ModeOf(book), 0664u) << std::oct << ModeOf(book);
    }
}
