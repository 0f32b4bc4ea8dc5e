#include "platform/DataFolder.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/ByteFiles.h"

namespace {

namespace fs = std::filesystem;

// A prefix with bin/ and share/brevia/, the catalogue put where each case says.
TEST(DataFolderTest, FindsTheCatalogueBesideTheProgramOrUnderItsPrefix) {
    struct Case {
        const char* name;
        bool beside;       // bin/BrevMsg
        bool underPrefix;  // share/brevia/BrevMsg
        const char* expected;
    };
    const Case cases[] = {
        {"build tree", true, false, "bin"},
        {"both: the files beside the program win", true, true, "bin"},
        {"installed", false, true, "share/brevia"},
        {"neither", false, false, "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        fs::create_directories(root + "/bin");
        fs::create_directories(root + "/share/brevia");
        if (c.beside) {
            ASSERT_TRUE(testsupport::WriteBytes(root + "/bin/BrevMsg", "[1033]\n"));
        }
        if (c.underPrefix) {
            ASSERT_TRUE(testsupport::WriteBytes(root + "/share/brevia/BrevMsg", "[1033]\n"));
        }
        EXPECT_EQ(platform::DataFolderFor(root + "/bin"), root + "/" + c.expected);
    }
}

// A folder by the catalogue's name is not the catalogue.
TEST(DataFolderTest, AFolderNamedLikeTheCatalogueDoesNotCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    fs::create_directories(root + "/bin/BrevMsg");
    fs::create_directories(root + "/share/brevia");
    ASSERT_TRUE(testsupport::WriteBytes(root + "/share/brevia/BrevMsg", "[1033]\n"));
    EXPECT_EQ(platform::DataFolderFor(root + "/bin"), root + "/share/brevia");
    EXPECT_EQ(platform::DataFolderFor(""), "");
}

}  // namespace
