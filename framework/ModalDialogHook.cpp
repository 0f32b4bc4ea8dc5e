#include "framework/ModalDialogHook.h"

#include <utility>

#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"

namespace framework {
namespace {

ModalDialogHook* g_current = nullptr;

}  // namespace

void PressOk(ModalDialog& dialog) {
    if (dialog.IsOpen()) {
        dialog.PressButton(IDOK);
    }
}

void PressCancel(ModalDialog& dialog) {
    if (dialog.IsOpen()) {
        dialog.PressButton(IDCANCEL);
    }
}

ModalDialogHook::ModalDialogHook() : m_previous(g_current) {
    g_current = this;
}

ModalDialogHook::~ModalDialogHook() {
    g_current = m_previous;
}

void ModalDialogHook::QueueStep(Step step) {
    m_steps.push_back(std::move(step));
}

void ModalDialogHook::ReportProblemsTo(std::function<void(const std::string&)> report) {
    m_report = std::move(report);
}

ModalDialogHook* ModalDialogHook::Current() {
    return g_current;
}

ModalDialogHook::Paused::Paused() : m_saved(g_current) {
    g_current = nullptr;
}

ModalDialogHook::Paused::~Paused() {
    g_current = m_saved;
}

int ModalDialogHook::Run(ModalDialog& dialog) {
    // Recorded by index: a step may open further dialogs, which append their own records.
    const std::size_t index = m_shown.size();
    m_shown.emplace_back();

    Step step;
    if (!m_steps.empty()) {
        step = std::move(m_steps.front());
        m_steps.pop_front();
    }

    dialog.BeginModal();
    dialog.RunInitDialog();
    m_shown[index].title = dialog.windowTitle();
    m_shown[index].expected = static_cast<bool>(step);

    if (dialog.IsOpen()) {
        const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
        dialog.setAttribute(Qt::WA_ShowModal, true);
        dialog.show();
        if (step) {
            step(dialog);
        }
        if (dialog.IsOpen()) {
            m_shown[index].leftOpen = static_cast<bool>(step);
            AddProblem((step ? "dialog left open by its step: \"" : "unexpected dialog: \"") +
                       m_shown[index].title.toStdString() + "\"");
            dialog.EndDialog(IDCANCEL);
        }
        dialog.hide();
        dialog.setAttribute(Qt::WA_ShowModal, wasShowModal);
    } else if (!step) {
        AddProblem("unexpected dialog: \"" + m_shown[index].title.toStdString() + "\"");
    }
    m_shown[index].result = dialog.Result();
    return dialog.Result();
}

void ModalDialogHook::AddProblem(std::string problem) {
    m_problems.push_back(problem);
    if (m_report) {
        m_report(problem);
    }
}

}  // namespace framework
