#include "platform/ModulePath.h"

#include <filesystem>

#include "ServicesTestSupport.h"

namespace {

TEST(ModulePathTest, NamesTheRunningProgramAndItsFolder) {
    const std::filesystem::path path = platform::ExecutablePath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "platform_services_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(platform::ExecutableFolder(), path.parent_path().string());

    // Another program asks for itself and gets itself, not the program that started it.
    services_test::HelperProcess helper({"exe"});
    const std::filesystem::path helperPath = std::filesystem::canonical(BREVIA_SERVICES_HELPER);
    EXPECT_EQ(helper.ReadLine(), helperPath.string());
    EXPECT_EQ(helper.ReadLine(), helperPath.parent_path().string());
}

}  // namespace
