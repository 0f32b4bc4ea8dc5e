#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "platform/TempFile.h"
#include "support/ScopedEnvironment.h"

using platform::TempFile;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { platform::SetTempNameSource(nullptr); }

    std::string PathOf(const std::string& name) const {
        return m_dir.path().toStdString() + "/" + name;
    }
    std::string Folder() const { return m_dir.path().toStdString(); }

    // Names handed out in order; the last one repeats.
    static void UseNames(std::vector<std::string> names) {
        auto next = std::make_shared<std::size_t>(0);
        platform::SetTempNameSource([names = std::move(names), next] {
            const std::string& name = names[std::min(*next, names.size() - 1)];
            ++*next;
            return name;
        });
    }

    static int ModeOf(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    }
    static bool IsLink(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }

    QTemporaryDir m_dir;
    testsupport::ScopedEnvironment m_tmp{"TMP", std::nullopt};
};

TEST_F(TempFileTest, MakesAFreshOwnerOnlyFileEveryTime) {
    // A permissive umask must not open the file to others.
    const mode_t savedMask = ::umask(0);
    std::set<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        std::optional<TempFile> file = TempFile::CreateIn(Folder(), "~UAM", ".tmp");
        ASSERT_TRUE(file);
        const std::string& path = file->Path();
        SCOPED_TRACE(path);
        EXPECT_EQ(path.rfind(Folder() + "/~UAM", 0), 0u);
        EXPECT_GT(path.size(), (Folder() + "/~UAM.tmp").size());
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        EXPECT_EQ(ModeOf(path), 0600);
        EXPECT_EQ(ReadBytes(path), "");
        EXPECT_TRUE(file->Write("one\r\n"));
        EXPECT_TRUE(file->Write(std::string(100000, 'x')));
        EXPECT_TRUE(file->Close());
        EXPECT_EQ(file->Descriptor(), -1);
        EXPECT_EQ(ReadBytes(path), "one\r\n" + std::string(100000, 'x'));
        paths.insert(path);
    }
    ::umask(savedMask);
    EXPECT_EQ(paths.size(), 3u);
}

TEST_F(TempFileTest, ClosingKeepsTheFileAndRemoveDeletesIt) {
    std::string kept;
    {
        std::optional<TempFile> file = TempFile::CreateIn(Folder() + "/", "~UAP", ".tmp");
        ASSERT_TRUE(file);
        kept = file->Path();
        EXPECT_EQ(kept.find("//"), std::string::npos) << kept;
        file->Write("kept");
    }
    EXPECT_EQ(ReadBytes(kept), "kept");

    std::optional<TempFile> file = TempFile::CreateIn(Folder(), "~UAP", ".tmp");
    ASSERT_TRUE(file);
    const std::string removed = file->Path();
    file->Write("half");
    file->Remove();
    EXPECT_FALSE(std::filesystem::exists(removed));
    EXPECT_FALSE(file->Write("more"));
}

TEST_F(TempFileTest, NeverOpensWhatAnotherProcessPutUnderTheName) {
    // A file, a link to a file another user would want written, and a dangling link that would
    // create the file it points to: each is passed over for the next name.
    WriteBytes(PathOf("~UAMtaken.tmp"), "theirs");
    WriteBytes(PathOf("victim"), "victim");
    ASSERT_EQ(::symlink(PathOf("victim").c_str(), PathOf("~UAMlink.tmp").c_str()), 0);
    ASSERT_EQ(::symlink(PathOf("nowhere").c_str(), PathOf("~UAMdangling.tmp").c_str()), 0);
    UseNames({"taken", "link", "dangling", "fresh"});

    std::optional<TempFile> file = TempFile::CreateIn(Folder(), "~UAM", ".tmp");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Path(), PathOf("~UAMfresh.tmp"));
    EXPECT_TRUE(file->Write("mine"));
    EXPECT_TRUE(file->Close());

    EXPECT_EQ(ReadBytes(PathOf("~UAMtaken.tmp")), "theirs");
    EXPECT_EQ(ReadBytes(PathOf("victim")), "victim");
    EXPECT_TRUE(IsLink(PathOf("~UAMlink.tmp")));
    EXPECT_TRUE(IsLink(PathOf("~UAMdangling.tmp")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("nowhere")));
    EXPECT_EQ(ReadBytes(PathOf("~UAMfresh.tmp")), "mine");
}

TEST_F(TempFileTest, FailsWithAReasonWhereNoFileCanBeMade) {
    WriteBytes(PathOf("plain"), "x");
    WriteBytes(PathOf("~UAMsame.tmp"), "x");
    struct Case {
        const char* what;
        std::string folder;
        bool repeatName;
    } const cases[] = {
        {"missing folder", PathOf("missing"), false},
        {"a file, not a folder", PathOf("plain"), false},
        {"every name taken", Folder(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SetTempNameSource(nullptr);
        if (c.repeatName) {
            UseNames({"same"});
        }
        std::string error;
        EXPECT_FALSE(TempFile::CreateIn(c.folder, "~UAM", ".tmp", &error));
        EXPECT_NE(error.find(c.folder), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
    EXPECT_EQ(testsupport::ListFolder(Folder()).size(), 2u);
}

TEST_F(TempFileTest, TmpNamingAnExistingFolderIsPreferred) {
    const std::string asked = PathOf("asked");
    const std::string other = PathOf("other");
    std::filesystem::create_directories(asked);
    std::filesystem::create_directories(other);
    WriteBytes(PathOf("file"), "x");
    struct Case {
        std::optional<std::string> tmp;
        std::string folder;
    } const cases[] = {
        {std::nullopt, asked},      {other, other},          {"", asked},
        {PathOf("missing"), asked}, {PathOf("file"), asked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmp.value_or("(unset)"));
        if (c.tmp) {
            ::setenv("TMP", c.tmp->c_str(), 1);
        } else {
            ::unsetenv("TMP");
        }
        EXPECT_EQ(platform::PreferredTempFolder(asked), c.folder);
        std::optional<TempFile> file = platform::CreateTempFile(asked, "~UAP", ".tmp");
        ASSERT_TRUE(file);
        EXPECT_EQ(std::filesystem::path(file->Path()).parent_path(), c.folder);
        file->Remove();
    }
}

}  // namespace
