#include "platform/PathName.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
};

TEST(PathNameTest, FolderAndNameAtEveryEdge) {
    const PathCase cases[] = {
        {"/x", "/", "x"},    {"name", ".", "name"}, {"", ".", ""},
        {"/", "/", ""},      {"a/b", "a", "b"},     {"/a/b/c.dat", "/a/b", "c.dat"},
        {"a/b/", "a/b", ""}, {"./x", ".", "x"},     {"../x", "..", "x"},
        {"//x", "/", "x"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(platform::FolderOf(c.path), c.folder) << c.path;
        std::string folder = "old";
        std::string name = "old";
        platform::SplitFilePath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

}  // namespace
