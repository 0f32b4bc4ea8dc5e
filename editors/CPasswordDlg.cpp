#include "editors/CPasswordDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "editors/EditorSupport.h"
#include "framework/CodePageLineEdit.h"
#include "framework/DataExchange.h"
#include "platform/LanguageResources.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"

CPasswordDlg::CPasswordDlg(const ui::UiContext& context, QWidget* parent)
    : ModalDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddLabel(kNewLabel), 0, 0);
    grid->addWidget(AddEdit(kNewField), 0, 1);
    grid->addWidget(AddLabel(kConfirmLabel), 1, 0);
    grid->addWidget(AddEdit(kConfirmField), 1, 1);
    grid->addWidget(AddLabel(kNoteLabel), 2, 0, 1, 2);
    grid->addWidget(AddOkCancelButtons(), 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    for (int id : {kNewField, kConfirmField}) {
        framework::CodePageLineEdit* edit = GetEdit(id);
        // Masked, and neither copied nor offered to an input method.
        edit->setEchoMode(QLineEdit::Password);
        edit->SetDigitsOnly(true);
    }
    editors::LoadTemplateTexts(m_context, *this, kDialogId);
}

CPasswordDlg::~CPasswordDlg() = default;

void CPasswordDlg::DoDataExchange(framework::DataExchange& dx) {
    dx.LimitedText(kNewField, m_newPassword, kMaxDigits);
    dx.LimitedText(kConfirmField, m_confirmPassword, kMaxDigits);
}

bool CPasswordDlg::OnInitDialog() {
    ModalDialog::OnInitDialog();
    editors::SetCatalogueTexts(m_context, *this, ui::message::kChangePasswordTitle,
                               {{kNewLabel, ui::message::kNewPasswordLabel},
                                {kConfirmLabel, ui::message::kConfirmPasswordLabel}});
    // Typed letters and a ninth digit are refused without a sound; the note says why beforehand.
    if (m_context.resources != nullptr) {
        SetDlgItemText(kNoteLabel, m_context.resources->StringText(
                                       m_hasPassword ? kNoteWithPassword : kNoteWithoutPassword));
    }
    return true;
}

void CPasswordDlg::OnOK() {
    const std::string typed = GetDlgItemText(kNewField);
    const std::string confirmed = GetDlgItemText(kConfirmField);
    if (typed != confirmed) {
        editors::RefuseEntry(m_context, *this, ui::message::kPasswordsDiffer, 0);
        return;
    }
    ModalDialog::OnOK();
}
