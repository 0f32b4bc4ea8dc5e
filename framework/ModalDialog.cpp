#include "framework/ModalDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

#include "framework/CodePageLineEdit.h"
#include "framework/ControlColors.h"
#include "framework/ControlText.h"
#include "framework/DataExchange.h"
#include "framework/DlgItemInt.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialogHook.h"

namespace framework {
namespace {

constexpr char kControlIdProperty[] = "controlId";

}  // namespace

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) {}

ModalDialog::~ModalDialog() = default;

int ModalDialog::DoModal() {
    if (ModalDialogHook* hook = ModalDialogHook::Current()) {
        return hook->Run(*this);
    }
    BeginModal();
    RunInitDialog();
    if (m_open) {
        exec();
    }
    if (m_open) {
        // Ended by Qt itself (QDialog::done from outside, the application quitting).
        m_open = false;
        m_result = IDCANCEL;
    }
    return m_result;
}

void ModalDialog::BeginModal() {
    m_open = true;
    m_result = IDCANCEL;
}

void ModalDialog::RunInitDialog() {
    const bool focusFirst = OnInitDialog();
    if (!focusFirst || !m_open || focusWidget() != nullptr) {
        return;
    }
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ModalDialog::EndDialog(int result) {
    m_result = result;
    m_open = false;
    QDialog::done(result);
}

void ModalDialog::RegisterControl(int id, QWidget* control) {
    if (control == nullptr) {
        return;
    }
    control->setObjectName(QStringLiteral("id%1").arg(id));
    control->setProperty(kControlIdProperty, id);
    m_controls[id] = control;
}

QWidget* ModalDialog::GetDlgItem(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.data();
}

CodePageLineEdit* ModalDialog::GetEdit(int id) const {
    return dynamic_cast<CodePageLineEdit*>(GetDlgItem(id));
}

int ModalDialog::ControlIdOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
        const QVariant id = w->property(kControlIdProperty);
        if (id.isValid() && GetDlgItem(id.toInt()) == w) {
            return id.toInt();
        }
    }
    return 0;
}

CodePageLineEdit* ModalDialog::AddEdit(int id) {
    auto* edit = new CodePageLineEdit(this);
    RegisterControl(id, edit);
    return edit;
}

QLabel* ModalDialog::AddLabel(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    RegisterControl(id, label);
    return label;
}

QPushButton* ModalDialog::AddButton(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    RegisterControl(id, button);
    return button;
}

QDialogButtonBox* ModalDialog::AddOkCancelButtons() {
    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    RegisterControl(IDOK, ok);
    RegisterControl(IDCANCEL, cancel);
    // The buttons call the handlers directly: the box's accepted() would also end a dialog whose
    // checks failed.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    return box;
}

void ModalDialog::SetDlgItemText(int id, std::string_view bytes) {
    SetControlBytes(GetDlgItem(id), bytes);
}

void ModalDialog::SetDlgItemText(int id, const QString& text) {
    SetControlString(GetDlgItem(id), text);
}

std::string ModalDialog::GetDlgItemText(int id) const {
    return GetControlBytes(GetDlgItem(id));
}

QString ModalDialog::GetDlgItemString(int id) const {
    return GetControlString(GetDlgItem(id));
}

void ModalDialog::SetDlgItemInt(int id, int value, bool isSigned) {
    SetControlString(GetDlgItem(id), FormatDlgItemInt(value, isSigned));
}

int ModalDialog::GetDlgItemInt(int id, bool* ok, bool isSigned) const {
    const QWidget* control = GetDlgItem(id);
    if (control == nullptr) {
        if (ok) {
            *ok = false;
        }
        return 0;
    }
    return ParseDlgItemInt(GetControlString(control), ok, isSigned);
}

void ModalDialog::LimitText(int id, std::size_t maxBytes) {
    if (CodePageLineEdit* edit = GetEdit(id)) {
        edit->SetByteLimit(maxBytes);
    }
}

void ModalDialog::GotoDlgCtrl(int id) {
    QWidget* control = GetDlgItem(id);
    if (control == nullptr) {
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = dynamic_cast<CodePageLineEdit*>(control)) {
        edit->SelectAllFromStart();
    } else if (auto* line = dynamic_cast<QLineEdit*>(control)) {
        line->selectAll();
    }
}

int ModalDialog::GetFocusedControlId() const {
    return ControlIdOf(focusWidget());
}

void ModalDialog::SetControlColors(int id, const QColor& text, const QColor& background) {
    ApplyControlColors(GetDlgItem(id), text, background);
}

QString ModalDialog::FieldTooLongText(std::size_t maxBytes) const {
    if (m_fieldTooLong.isEmpty()) {
        return framework::FieldTooLongText(maxBytes);
    }
    return QString(m_fieldTooLong).arg(static_cast<qulonglong>(maxBytes));
}

bool ModalDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool ModalDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void ModalDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void ModalDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void ModalDialog::DoDataExchange(DataExchange& /*dx*/) {}

void ModalDialog::accept() {
    OnOK();
}

void ModalDialog::reject() {
    OnCancel();
}

void ModalDialog::PressButton(int id) {
    auto* button = dynamic_cast<QAbstractButton*>(GetDlgItem(id));
    if (button != nullptr && button->isEnabled() && button->isVisibleTo(this)) {
        button->click();
    } else if (id == IDOK) {
        OnOK();
    } else {
        OnCancel();
    }
}

}  // namespace framework
