#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/CRuntime.h"

TEST(AtolTest, ReadsLeadingNumberLikeTheCRuntime) {
    using namespace std::string_literals;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::string text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"  42", 42},
        {"\t\n\v\f\r 7", 7},
        {"+7", 7},
        {"-7", -7},
        {"", 0},
        {"abc", 0},
        {"+", 0},
        {"-", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"\xA0"
         "5",
         0},
        {"12abc", 12},
        {"12 34", 12},
        {"3.9", 3},
        {"0x1A", 0},
        {"12\0"
         "3"s,
         12},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"99999999999999999999999999", kMax},
        {"-99999999999999999999999999", kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Atol(c.text), c.expected) << ::testing::PrintToString(c.text);
    }
}

TEST(AtolTest, StopsAtTheEndOfTheView) {
    const std::string text = "123456";
    EXPECT_EQ(platform::Atol(std::string_view(text).substr(0, 3)), 123);
    EXPECT_EQ(platform::Atol(std::string_view(text).substr(0, 0)), 0);
}
