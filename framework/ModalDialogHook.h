#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "framework/TestHook.h"

// Test hook for ModalDialog::DoModal: while an instance lives, each DoModal runs the dialog's real
// OnInitDialog, shows it without a modal loop and hands it to the next queued step. A step sets
// controls and presses OK or Cancel (PressOk, PressCancel), as often as it needs; a dialog that is
// still open when its step returns is cancelled and recorded as a problem, so a test never hangs.
// Hooks nest; the newest one drives.
namespace framework {

class ModalDialog;

// Press the dialog's OK or Cancel button, running its real OnOK or OnCancel.
void PressOk(ModalDialog& dialog);
void PressCancel(ModalDialog& dialog);

struct ShownDialog {
    QString title;          // as OnInitDialog left it
    int result = 0;         // what DoModal returned
    bool expected = false;  // a step was queued for it
    bool leftOpen = false;  // its step returned with the dialog open
};

class ModalDialogHook : public TestHook<ModalDialogHook> {
public:
    using Step = std::function<void(ModalDialog&)>;

    // The step for the next dialog that runs; dialogs opened from inside a step take the steps
    // queued after it.
    void QueueStep(Step step);

    const std::vector<ShownDialog>& Shown() const { return m_shown; }
    std::size_t PendingSteps() const { return m_steps.size(); }

    // For ModalDialog::DoModal.
    int Run(ModalDialog& dialog);

private:
    std::deque<Step> m_steps;
    std::vector<ShownDialog> m_shown;
};

}  // namespace framework
