#include "framework/ModalDialogHook.h"

#include <utility>

#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"

namespace framework {
namespace {}  // namespace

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

void ModalDialogHook::QueueStep(Step step) {
    m_steps.push_back(std::move(step));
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

}  // namespace framework
