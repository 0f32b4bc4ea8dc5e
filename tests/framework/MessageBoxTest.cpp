#include <functional>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "framework/GuiTestSupport.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"

namespace framework {
namespace {

// Runs `act` on the message box once its modal loop runs, and makes sure it closes.
void OnNextBox(std::function<void(QMessageBox&)> act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box is shown";
            return;
        }
        act(*box);
        if (box->isVisible()) {
            ADD_FAILURE() << "the box stayed open";
            box->done(0);
        }
    });
}

struct RealBoxCase {
    const char* name;
    unsigned flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;  // NoButton: press Escape
    int answer;
};

TEST(MessageBoxTest, FlagsGiveTheButtonsIconDefaultAndAnswersOfTheWindowsBox) {
    using B = QMessageBox;
    const RealBoxCase cases[] = {
        {"ok, error icon, escape", MB_OK | MB_ICONERROR, B::Ok, B::Ok, B::Critical, B::NoButton,
         IDOK},
        {"ok/cancel, escape", MB_OKCANCEL | MB_ICONQUESTION, B::Ok | B::Cancel, B::Ok, B::Question,
         B::NoButton, IDCANCEL},
        {"ok/cancel, second default, ok", MB_OKCANCEL | MB_DEFBUTTON2, B::Ok | B::Cancel, B::Cancel,
         B::NoIcon, B::Ok, IDOK},
        {"yes/no/cancel, third default, no", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3,
         B::Yes | B::No | B::Cancel, B::Cancel, B::Warning, B::No, IDNO},
        {"yes/no/cancel, escape", MB_YESNOCANCEL, B::Yes | B::No | B::Cancel, B::Yes, B::NoIcon,
         B::NoButton, IDCANCEL},
        {"yes/no, yes", MB_YESNO | MB_ICONINFORMATION, B::Yes | B::No, B::Yes, B::Information,
         B::Yes, IDYES},
        {"yes/no, escape never confirms", MB_YESNO, B::Yes | B::No, B::Yes, B::NoIcon, B::NoButton,
         IDNO},
        {"yes/no, third default falls back to the first", MB_YESNO | MB_DEFBUTTON3, B::Yes | B::No,
         B::Yes, B::NoIcon, B::No, IDNO},
        {"unsupported button type shows ok", 0x5, B::Ok, B::Ok, B::NoIcon, B::Ok, IDOK},
    };
    MessageBoxHook::Paused realBoxes;
    QWidget owner;
    for (const RealBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        OnNextBox([&c, &owner](QMessageBox& box) {
            EXPECT_EQ(box.standardButtons(), c.buttons);
            EXPECT_EQ(box.standardButton(box.defaultButton()), c.defaultButton);
            EXPECT_EQ(box.icon(), c.icon);
            EXPECT_EQ(box.windowTitle(), "Caption");
            EXPECT_EQ(box.text(), "Text");
            EXPECT_EQ(box.parentWidget(), &owner);
            if (c.press == QMessageBox::NoButton) {
                QTest::keyClick(&box, Qt::Key_Escape);
            } else {
                box.button(c.press)->click();
            }
        });
        EXPECT_EQ(ShowMessageBox(&owner, "Text", "Caption", c.flags), c.answer);
    }
}

TEST(MessageBoxTest, HookAnswersInQueueOrderAndRecordsEachBox) {
    MessageBoxHook hook;
    hook.QueueAnswer(IDYES);
    hook.QueueAnswer(IDOK);
    QWidget owner;

    EXPECT_EQ(ShowMessageBox(&owner, "Save?", "Question", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(ShowMessageBox(nullptr, "Done", "Notice", MB_OK | MB_ICONINFORMATION), IDOK);

    ASSERT_EQ(hook.Shown().size(), 2u);
    const ShownMessageBox& first = hook.Shown()[0];
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.caption, "Question");
    EXPECT_EQ(first.text, "Save?");
    EXPECT_EQ(first.flags, MB_YESNOCANCEL);
    EXPECT_TRUE(first.answered);
    EXPECT_EQ(hook.Shown()[1].owner, nullptr);
    EXPECT_EQ(hook.Shown()[1].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(hook.PendingAnswers(), 0u);
    EXPECT_TRUE(hook.Problems().empty());
}

TEST(MessageBoxTest, UnansweredBoxIsCancelledRecordedAndFailsTheCheck) {
    MessageBoxHook hook;
    EXPECT_EQ(ShowMessageBox(nullptr, "Delete the selected entries?", "Address Book", MB_OKCANCEL),
              IDCANCEL);

    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_FALSE(hook.Shown()[0].answered);
    ASSERT_EQ(hook.Problems().size(), 1u);
    EXPECT_NE(hook.Problems()[0].find("Delete the selected entries?"), std::string::npos);
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoHookProblems(hook), "unanswered message box");
}

TEST(MessageBoxTest, AnswerTheBoxDoesNotOfferIsAProblem) {
    MessageBoxHook hook;
    hook.QueueAnswer(IDYES);
    EXPECT_EQ(ShowMessageBox(nullptr, "Name is empty", "Error", MB_OK), IDYES);
    ASSERT_EQ(hook.Problems().size(), 1u);
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoHookProblems(hook), "is not a button");
}

TEST(MessageBoxTest, AnswerLeftInTheQueueFailsThePendingCheck) {
    MessageBoxHook hook;
    hook.QueueAnswer(IDOK);
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoPendingAnswers(hook), "not used");
}

TEST(MessageBoxTest, NewestHookAnswersAndTheOuterOneTakesOverAgain) {
    MessageBoxHook outer;
    outer.QueueAnswer(IDNO);
    {
        MessageBoxHook inner;
        inner.QueueAnswer(IDYES);
        EXPECT_EQ(ShowMessageBox(nullptr, "a", "c", MB_YESNO), IDYES);
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    EXPECT_EQ(ShowMessageBox(nullptr, "b", "c", MB_YESNO), IDNO);
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].text, "b");
}

TEST(MessageBoxTest, ReporterHearsOfEachProblemAtOnce) {
    MessageBoxHook hook;
    std::vector<std::string> heard;
    hook.ReportProblemsTo([&heard](const std::string& problem) { heard.push_back(problem); });
    ShowMessageBox(nullptr, "x", "y", MB_OK);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], hook.Problems()[0]);
}

}  // namespace
}  // namespace framework
