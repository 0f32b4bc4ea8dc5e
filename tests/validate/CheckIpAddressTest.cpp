#include <string>

#include <gtest/gtest.h>

#include "InputCheckFixture.h"

TEST_F(InputCheckTest, CheckIpAddressSortsTextsIntoNotDottedValidAndOutOfRange) {
    struct Case {
        std::string text;
        int expected;  // 0 not a dotted address, 1 valid, 2 a part out of range
    };
    const Case cases[] = {
        {"192.168.0.1", 1},
        {"0.0.0.0", 1},
        {"255.255.255.255", 1},
        {"256.0.0.1", 2},
        {"1.2.3.256", 2},
        {"-1.0.0.0", 2},
        {"1.2.3.-1", 2},
        // Too large for a long: saturates rather than wrapping into range.
        {"4294967296.0.0.1", 2},
        {"2147483648.0.0.1", 2},
        {"1.2.3", 0},
        {"1.2.3.", 0},
        {"...", 0},
        {"", 0},
        {"scanner.example.com", 0},
        // Each part reads as a number up to its first non-digit; no digits read as 0.
        {"a.b.c.d", 1},
        {"1..2.3", 1},
        {" 10. 20. 30. 40", 1},
        {"+1.+2.+3.+4", 1},
        {"1.2.3.4abc", 1},
        // The fourth part ends at a further dot; what follows it is not read.
        {"1.2.3.4.5", 1},
        {"1.2.3.4.999", 1},
        {"1.2.3.999.5", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_check.CheckIpAddress(c.text), c.expected) << "\"" << c.text << "\"";
    }
}
