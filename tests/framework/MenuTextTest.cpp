#include "framework/MenuText.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainMenuText, DropsTheMnemonicOfEveryMenuStyleAndTheKeys) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"&Mail Addresses", "Mail Addresses"},
        {"メールアドレス(&M)", "メールアドレス"},
        {"PCアドレス(&P)", "PCアドレス"},
        {"電子郵件地址(&M)", "電子郵件地址"},
        {"ﾌｧｲﾙ（&F）", "ﾌｧｲﾙ"},
        {"Apply Change&s\tCtrl+S", "Apply Changes"},
        {"変更データの適用(&S)\tCtrl+S", "変更データの適用"},
        {"Adresses &e-mail", "Adresses e-mail"},
        {"Salt && Pepper", "Salt & Pepper"},
        {"(&1) first", "first"},
        {"MailAddress", "MailAddress"},
        {"  &Print...  ", "Print..."},
        {"Ends with &", "Ends with"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framework::PlainMenuText(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain))
            << c.text;
    }
}

}  // namespace
