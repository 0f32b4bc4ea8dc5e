#include <string>

#include <gtest/gtest.h>

#include "ViewTestSupport.h"

namespace viewtest {
namespace {

class UniqueNamesTest : public ViewTest {};

TEST_F(UniqueNamesTest, ListNamesAreTakenWhateverTheirLetterCase) {
    WriteDataFile(BookText({
        "// header",
        "[MAIL_ADDR]=1,1,Office,o@example.com,",
        "[MAIL_ADDR]=1,2,OFFICE(1),p@example.com,",
        "[MAIL_ADDR]=1,3,ABCDEFGHIJKLMNOP,q@example.com,",
    }));
    Start();
    EXPECT_EQ(View().MakeUniqueName("Office"), "Office(2)");
    EXPECT_EQ(View().MakeUniqueName("Lab"), "Lab(1)");
    EXPECT_EQ(View().MakeUniqueName("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM(1)");
}

TEST_F(UniqueNamesTest, AccentedNamesAreTakenWhateverTheirLetterCase) {
    WriteDataFile(BookText({
        "// header",
        "[MAIL_ADDR]=1,1,\xC9mile(1),e@example.com,",
    }));
    Start();
    EXPECT_EQ(View().IsNameInList("\xE9MILE(1)"), 1);
    EXPECT_EQ(View().MakeUniqueName("\xE9mile"), "\xE9mile(2)");
}

TEST_F(UniqueNamesTest, PairNamesAreTakenWhateverTheirLetterCase) {
    WriteDataFile(BookText({
        "// This is Halvorn Brevia Utility Data.(v103)",
        "[VERSION]=103",
        "[MAIL_ADDR]=1,1,Office,o@example.com,,\x82\xA0(1)",
        "[MAIL_ADDR]=1,2,Office(1),p@example.com,,\x82\xA2",
        "[MAIL_ADDR]=1,3,\x82\x6E(1),q@example.com,,\x82\xA4",
    }));
    Start(QStringLiteral("Japanese"));
    EXPECT_EQ(View().MakeUniquePairName("Office", 1), "Office(2)");
    EXPECT_EQ(View().MakeUniquePairName("office", 1), "office(2)") << "letter case ignored";
    EXPECT_EQ(View().MakeUniquePairName("\x82\xA0", 1), "\x82\xA0(1)") << "first names only";
    EXPECT_EQ(View().MakeUniquePairName("Office", 0), "Office(1)") << "second names only";
    EXPECT_EQ(View().MakeUniquePairName("\x82\xA0", 0), "\x82\xA0(2)");
    // Full-width letters fold as the ASCII ones do: Ｏ(1) is taken for ｏ(1).
    EXPECT_EQ(View().MakeUniquePairName("\x82\x8F", 1), "\x82\x8F(2)");
}

}  // namespace
}  // namespace viewtest
