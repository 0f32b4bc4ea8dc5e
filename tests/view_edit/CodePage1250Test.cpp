// A Central European machine: the CodePage setting 1250 under an English interface. Names are kept
// as bytes of 1250, the editors' name and comment fields take the list font made for it, and the
// list sorts in the user's own locale with the letters of 1250.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFont>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/ModalDialog.h"
#include "platform/ProcessLocale.h"
#include "support/ScopedEnvironment.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using testsupport::ScopedEnvironment;

// Code page 1250: Ł 0xA3, ł 0xB3, ś 0x9C, Ś 0x8C, ę 0xEA, ź 0x9F.
const std::string kLos = "\xA3o\x9C";
const std::string kSmiech = "\x8Cmiech";

class CodePage1250Test : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The sort locale of a 1250 machine is the user's own language.
        m_lang.emplace("LANG", std::string("pl_PL.UTF-8"));
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
    }
    void TearDown() override {
        ViewTest::TearDown();
        m_lang.reset();
    }

    std::optional<ScopedEnvironment> m_lang;
    ScopedEnvironment m_lcAll{"LC_ALL"};
    ScopedEnvironment m_lcMessages{"LC_MESSAGES"};
};

TEST_F(CodePage1250Test, NamesAreStoredAsBytesOf1250AndSortedWithItsLetters) {
    ASSERT_NO_FATAL_FAILURE(Start(Book({"[MAIL_ADDR]=1,1,Tur,tur@example.com,",
                                        "[MAIL_ADDR]=1,2," + kSmiech + ",s@example.com,",
                                        "[MAIL_ADDR]=1,3,Rak,rak@example.com,",
                                        "[MAIL_ADDR]=1,4," + kLos + ",los@example.com,"}),
                                  QStringLiteral("English"), {QStringLiteral("CodePage=1250")}));
    EXPECT_EQ(Context().codePage, 1250u);
    EXPECT_EQ(platform::CodePage(), 1250u);
    EXPECT_EQ(Context().sortLocale, 0x0415u);
    ASSERT_TRUE(Context().listFont.has_value());
    EXPECT_EQ(Context().listFont->family(), QStringLiteral("Arial"));
    EXPECT_EQ(Context().listFont->pixelSize(), 11);

    // Ś sorts as S, which only 1250 says (in 1252 the byte is Œ); Ł has no base letter and comes
    // first, as every byte without one does.
    std::vector<std::string> names;
    for (int row = 0; row < List().GetItemCount(); ++row) {
        names.push_back(List().GetItemText(row, 0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{kLos, "Rak", kSmiech, "Tur"}));

    // Typed as text into the editor, kept as the bytes of 1250 in the book.
    QFont nameFont;
    m_dialogs.QueueStep([&nameFont](framework::ModalDialog& dialog) {
        nameFont = dialog.GetDlgItem(1005)->font();
        dialog.SetDlgItemText(1005, QStringLiteral("łabędź"));
        dialog.SetDlgItemText(1010, QStringLiteral("swan@example.com"));
        framework::PressOk(dialog);
    });
    RunCommand(framework::ID_EDIT_NEW_ADDRESS);
    EXPECT_EQ(nameFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(nameFont.pixelSize(), 11);
    RunCommand(framework::ID_FILE_APPLY);
    EXPECT_NE(ReadDataFile().find("[MAIL_ADDR]=1,5,\xB3"
                                  "ab\xEA"
                                  "d\x9F,swan@example.com,"),
              std::string::npos)
        << ReadDataFile();
}

TEST_F(CodePage1250Test, AValueThatIsNoAnsiCodePageKeepsTheLanguagesOwn) {
    for (const char* value : {"1250x", "65001", "", "99999999999", "850"}) {
        SCOPED_TRACE(value);
        ASSERT_NO_FATAL_FAILURE(Start(Book({}), QStringLiteral("Japanese"),
                                      {QStringLiteral("CodePage=") + QString::fromLatin1(value)}));
        EXPECT_EQ(Context().codePage, 932u);
        EXPECT_FALSE(Context().listFont.has_value());
    }
    // A code page of another edition is taken as the machine's.
    ASSERT_NO_FATAL_FAILURE(
        Start(Book({}), QStringLiteral("Japanese"), {QStringLiteral("CodePage=1252")}));
    EXPECT_EQ(Context().codePage, 1252u);
}

}  // namespace
}  // namespace viewtest
