#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "framework/DataExchange.h"
#include "framework/GuiTestSupport.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialogHook.h"
#include "framework/SampleDialog.h"

namespace framework {
namespace {

class ModalDialogHookTest : public guitest::GuiTest {};

TEST_F(ModalDialogHookTest, OkChecksKeepTheDialogOpenUntilTheyPass) {
    SampleDialog dialog;
    dialog.m_name = "Tanaka";
    m_boxes.QueueAnswer(IDOK);
    m_boxes.QueueAnswer(IDOK);
    m_dialogs.QueueStep([this](ModalDialog& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.GetDlgItemText(1005), "Tanaka");  // OnInitDialog ran

        d.SetDlgItemText(1028, "0");
        PressOk(d);
        EXPECT_TRUE(d.IsOpen());
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, "Number out of range");
        EXPECT_EQ(m_boxes.Shown()[0].owner, &d);
        EXPECT_EQ(d.GetFocusedControlId(), 1028);

        d.SetDlgItemText(1028, "x");
        PressOk(d);
        EXPECT_TRUE(d.IsOpen());
        ASSERT_EQ(m_boxes.Shown().size(), 2u);
        EXPECT_EQ(m_boxes.Shown()[1].text, "No number");

        d.SetDlgItemText(1028, "7");
        d.SetDlgItemText(1010, "a@b.c");
        PressOk(d);
        EXPECT_FALSE(d.IsOpen());
    });

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_number, "7");
    EXPECT_EQ(dialog.m_address, "a@b.c");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(m_dialogs.Shown().size(), 1u);
    EXPECT_EQ(m_dialogs.Shown()[0].title, "Sample");
    EXPECT_EQ(m_dialogs.Shown()[0].result, IDOK);
}

TEST_F(ModalDialogHookTest, ExchangeRefusesAnOverlongFieldWithTheStandardMessage) {
    SampleDialog dialog;
    dialog.m_name = std::string(20, 'n');  // handed in longer than the field takes
    m_boxes.QueueAnswer(IDOK);
    m_dialogs.QueueStep([this](ModalDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1005), std::string(20, 'n'));  // shown whole
        d.SetDlgItemText(1028, "1");
        PressOk(d);
        EXPECT_TRUE(d.IsOpen());
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, FieldTooLongText(16));
        EXPECT_EQ(d.GetFocusedControlId(), 1005);
        PressCancel(d);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_number, "");  // the exchange stopped at the name
}

TEST_F(ModalDialogHookTest, EscapeCancelsAndEnterPressesTheDefaultOk) {
    SampleDialog cancelled;
    m_dialogs.QueueStep([](ModalDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_cancelCalls, 1);

    SampleDialog accepted;
    accepted.m_name = "x";
    m_dialogs.QueueStep([](ModalDialog& d) {
        d.SetDlgItemText(1028, "5");
        QTest::keyClick(d.GetDlgItem(1028), Qt::Key_Return);
    });
    EXPECT_EQ(accepted.DoModal(), IDOK);
    EXPECT_EQ(accepted.m_number, "5");
}

TEST_F(ModalDialogHookTest, FocusIsTheFirstControlUnlessOnInitDialogSetIt) {
    SampleDialog first;
    m_dialogs.QueueStep([](ModalDialog& d) {
        EXPECT_EQ(d.GetFocusedControlId(), 1005);
        PressCancel(d);
    });
    first.DoModal();

    SampleDialog chosen;
    chosen.m_focusAtInit = 1010;
    m_dialogs.QueueStep([](ModalDialog& d) {
        EXPECT_EQ(d.GetFocusedControlId(), 1010);
        PressCancel(d);
    });
    chosen.DoModal();
}

TEST_F(ModalDialogHookTest, DialogOpenedFromAStepTakesTheNextStep) {
    SampleDialog outer;
    SampleDialog inner;
    inner.m_name = "inner";
    m_dialogs.QueueStep([&inner](ModalDialog& d) {
        EXPECT_EQ(inner.DoModal(), IDOK);
        PressCancel(d);
    });
    m_dialogs.QueueStep([](ModalDialog& d) {
        d.SetDlgItemText(1028, "9");
        PressOk(d);
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    ASSERT_EQ(m_dialogs.Shown().size(), 2u);
    EXPECT_EQ(m_dialogs.Shown()[0].result, IDCANCEL);
    EXPECT_EQ(m_dialogs.Shown()[1].result, IDOK);
    EXPECT_EQ(inner.m_number, "9");
}

TEST_F(ModalDialogHookTest, DialogLeftOpenByItsStepIsCancelledAndRecorded) {
    ModalDialogHook hook;
    SampleDialog dialog;
    hook.QueueStep([](ModalDialog& d) { d.SetDlgItemText(1028, "7"); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_TRUE(hook.Shown()[0].leftOpen);
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoHookProblems(hook), "left open");
}

TEST_F(ModalDialogHookTest, DialogWithoutAStepRunsItsInitialisationAndIsCancelled) {
    ModalDialogHook hook;
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.m_initRan);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_FALSE(hook.Shown()[0].expected);
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoHookProblems(hook), "unexpected dialog: \"Sample\"");
}

TEST_F(ModalDialogHookTest, UnusedStepFailsThePendingCheck) {
    ModalDialogHook hook;
    hook.QueueStep([](ModalDialog&) {});
    EXPECT_NONFATAL_FAILURE(guitest::ExpectNoPendingSteps(hook), "not used");
}

TEST_F(ModalDialogHookTest, WithoutAHookTheDialogRunsItsOwnModalLoop) {
    ModalDialogHook::Paused realLoop;
    SampleDialog dialog;
    dialog.m_name = "real";
    QTimer::singleShot(0, [&dialog] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.SetDlgItemText(1028, "42");
        dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK))->click();
        if (dialog.IsOpen()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog.EndDialog(IDCANCEL);
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_initRan);
    EXPECT_FALSE(dialog.m_visibleAtInit);
    EXPECT_EQ(dialog.m_number, "42");
}

}  // namespace
}  // namespace framework
