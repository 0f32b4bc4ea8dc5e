#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QString>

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

class ModalDialogHook {
public:
    using Step = std::function<void(ModalDialog&)>;

    ModalDialogHook();
    ~ModalDialogHook();
    ModalDialogHook(const ModalDialogHook&) = delete;
    ModalDialogHook& operator=(const ModalDialogHook&) = delete;

    // The step for the next dialog that runs; dialogs opened from inside a step take the steps
    // queued after it.
    void QueueStep(Step step);

    const std::vector<ShownDialog>& Shown() const { return m_shown; }
    std::size_t PendingSteps() const { return m_steps.size(); }
    const std::vector<std::string>& Problems() const { return m_problems; }
    void ReportProblemsTo(std::function<void(const std::string&)> report);

    static ModalDialogHook* Current();

    // Lets a test reach the real dialog for a while; the test must close it itself.
    class Paused {
    public:
        Paused();
        ~Paused();
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        ModalDialogHook* m_saved;
    };

    // For ModalDialog::DoModal.
    int Run(ModalDialog& dialog);

private:
    void AddProblem(std::string problem);

    ModalDialogHook* m_previous = nullptr;
    std::deque<Step> m_steps;
    std::vector<ShownDialog> m_shown;
    std::vector<std::string> m_problems;
    std::function<void(const std::string&)> m_report;
};

}  // namespace framework
