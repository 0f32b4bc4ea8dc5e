// The search field: the list shows the rows holding the text, commands act on the row chosen
// among them, what was just made stays in sight, and the text follows the operator to the other
// side.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QStatusBar>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "app/SearchField.h"
#include "book/CAddrConfigDoc.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "ui/SideModel.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using framework::ID_DELETE_ENTRY;
using framework::ID_EDIT_ENTRY;

const std::vector<std::string> kMailBook = {
    "[MAIL_ADDR]=1,1,Alice,alice@example.com,front desk",
    "[MAIL_ADDR]=1,2,Bob,bob@example.net,",
    "[MAIL_ADDR]=1,3,Carol,carol@example.com,",
    "[MAIL_ADDR]=1,14,Dave,dave@example.org,",
    "",
    "[MAIL_ADDR]=3,5,Desk,",
    "[MAIL_ADDR_GM]=4,5,Bob,bob@example.net,",
};

class SearchTest : public ViewTest {
protected:
    void Type(const QString& text) { Frame().SearchBox()->setText(text); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < List().GetItemCount(); ++row) {
            names.push_back(List().GetItemText(row, 0));
        }
        return names;
    }
    QString Message() const { return Frame().StatusBar()->currentMessage(); }
};

TEST_F(SearchTest, ShowsTheRowsHoldingTheTextInAnyField) {
    ASSERT_NO_FATAL_FAILURE(PutLanguageFiles());
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    struct Case {
        const char* typed;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"ALICE", {"Alice"}},                 // the name, letter case ignored
        {"example.com", {"Alice", "Carol"}},  // the address
        {"desk", {"Alice", "Desk"}},          // the comment, and a group's name
        {"014", {"Dave"}},                    // the number as the list shows it
        {"nobody", {}},
        {"", {"Alice", "Bob", "Carol", "Dave", "Desk"}},
    };
    for (const Case& c : cases) {
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(Names(), c.shown) << c.typed;
    }
    Type(QStringLiteral("example.com"));
    EXPECT_EQ(Message(), QStringLiteral("2 of 5"));
    EXPECT_EQ(Frame().RowCountText(), QStringLiteral("5")) << "the pane keeps the side's count";
    Type(QString());
    EXPECT_NE(Message(), QStringLiteral("5 of 5")) << "no search, no count";
}

TEST_F(SearchTest, CommandsActOnTheVisibleRowChosen) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    Type(QStringLiteral("bob"));
    ASSERT_EQ(Names(), (std::vector<std::string>{"Bob"}));
    Select(0);
    EditorRun run;
    QueueEditor({{CMailAddressDlg::kCommentField, "edited"}}, true, &run);
    RunCommand(ID_EDIT_ENTRY);
    ASSERT_TRUE(run.closed);
    EXPECT_EQ(run.opened[CMailAddressDlg::kNameField], "Bob");
    EXPECT_EQ(run.opened[CMailAddressDlg::kMailField], "bob@example.net");

    Select(0);
    QueueAnswer(framework::IDOK);
    RunCommand(ID_DELETE_ENTRY);
    Type(QString());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Carol", "Dave"}))
        << "Bob went, and the group he alone was in with him";
}

TEST_F(SearchTest, ARowJustMadeStaysInSightUntilTheTextChangesAndTheTextFollowsTheSide) {
    ASSERT_NO_FATAL_FAILURE(PutLanguageFiles());
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    Type(QStringLiteral("alice"));
    QueueEditor({{CMailAddressDlg::kNameField, "Zed"}, {CMailAddressDlg::kMailField, "z@x.jp"}},
                true);
    RunCommand(framework::ID_EDIT_NEW_ADDRESS);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Zed"}));
    Type(QStringLiteral("alic"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice"}));

    RunCommand(framework::ID_VIEW_PC_SIDE);
    EXPECT_EQ(Frame().SearchBox()->text(), QStringLiteral("alic"));
    EXPECT_TRUE(Names().empty()) << "the PC side is searched too";
    RunCommand(framework::ID_VIEW_MAIL_SIDE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice"}));
    EXPECT_EQ(Message(), QStringLiteral("1 of 6"));
}

TEST_F(SearchTest, CtrlFEntersTheFieldAndEscapeEmptiesItAndGoesBackToTheList) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kMailBook)));
    ActivateWindow();
    List().setFocus();
    QTest::keyClick(&Frame(), Qt::Key_F, Qt::ControlModifier);
    app::SearchField* field = Frame().SearchBox();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("car"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Carol"}));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(List().hasFocus());
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(SearchTest, TheJapaneseEditionIgnoresTheWidthOfKanaAndLatinLetters) {
    ASSERT_NO_FATAL_FAILURE(Start(BookJa({
                                      // ｶﾞｸ in half-width katakana as the second name
                                      "[MAIL_ADDR]=1,1,Gaku,g@example.com,,\xB6\xDE\xB8",
                                      // ＡＢＣ in full-width Latin as the name
                                      "[MAIL_ADDR]=1,2,\x82\x60\x82\x61\x82\x62,x@example.com,,",
                                  }),
                                  QStringLiteral("Japanese")));
    Type(QStringLiteral("ガク"));
    EXPECT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(View().RecordShown(0)->entry.name, "Gaku");
    Type(QStringLiteral("abc"));
    ASSERT_EQ(List().GetItemCount(), 1) << "the full-width name";
    EXPECT_EQ(View().RecordShown(0)->entry.regNo, 2);
    Type(QStringLiteral("Ｇ＠"));
    ASSERT_EQ(List().GetItemCount(), 1) << "typed in full width, held in ASCII";
    EXPECT_EQ(View().RecordShown(0)->entry.regNo, 1);
}

}  // namespace
}  // namespace viewtest
