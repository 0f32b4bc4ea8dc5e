#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FileDialogHook.h"
#include "framework/MessageBoxHook.h"
#include "framework/ModalDialogHook.h"
#include "platform/ProcessLocale.h"

// Helpers for GUI tests: the three hooks, checks that fail the running test when a hook saw a box
// or dialog that nothing answered, and the process code page set for one test. GUI test programs
// link GuiTestMain.cpp, which creates the QApplication.
namespace guitest {

// One failure per problem the hook recorded (a box nothing answered, an answer it does not offer,
// a dialog left open).
template <typename Hook>
void ExpectNoHookProblems(const Hook& hook) {
    for (const std::string& problem : hook.Problems()) {
        ADD_FAILURE() << problem;
    }
}

// Answers that a test queued and no box or dialog took: a box the test expected did not appear.
template <typename Hook>
void ExpectNoPendingAnswers(const Hook& hook) {
    EXPECT_EQ(hook.PendingAnswers(), 0u) << "queued answers were not used";
}

inline void ExpectNoPendingSteps(const framework::ModalDialogHook& hook) {
    EXPECT_EQ(hook.PendingSteps(), 0u) << "queued dialog steps were not used";
}

// Sets the process code page for a scope.
class ScopedCodePage {
public:
    explicit ScopedCodePage(std::uint32_t codePage) : m_codePage(platform::CodePage()) {
        platform::SetCodePage(codePage);
    }
    ~ScopedCodePage() { platform::SetCodePage(m_codePage); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;

private:
    std::uint32_t m_codePage;
};

// A fixture whose hooks answer every box and dialog of the test; at the end it fails the test for
// anything left unanswered or unused.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override {
        ExpectNoHookProblems(m_boxes);
        ExpectNoHookProblems(m_dialogs);
        ExpectNoHookProblems(m_fileDialogs);
        ExpectNoPendingAnswers(m_boxes);
        ExpectNoPendingSteps(m_dialogs);
        ExpectNoPendingAnswers(m_fileDialogs);
    }

    framework::MessageBoxHook m_boxes;
    framework::ModalDialogHook m_dialogs;
    framework::FileDialogHook m_fileDialogs;
};

}  // namespace guitest
