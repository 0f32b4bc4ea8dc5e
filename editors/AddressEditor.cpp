#include "editors/AddressEditor.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>

#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "editors/GroupEditor.h"
#include "framework/CodePageLineEdit.h"
#include "framework/MessageBox.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace editors {

AddressEditor::AddressEditor(const ui::UiContext& context, const AddressListQueries* list,
                             const Template& layout, QWidget* parent)
    : ModalDialog(parent), m_context(context), m_list(list), m_template(layout) {
    setObjectName(QStringLiteral("dialog%1").arg(layout.dialogId));
}

AddressEditor::~AddressEditor() = default;

AddressFields AddressEditor::Fields() const {
    return {m_name, m_nameJa, m_number, std::string(), std::string(), m_comment};
}

void AddressEditor::SetFields(const AddressFields& fields) {
    m_name = fields.name;
    m_nameJa = fields.nameJa;
    m_number = fields.number;
    m_comment = fields.comment;
}

void AddressEditor::ShowSecondNameInJapaneseOnly() {
    // What is typed there would be dropped: only the Japanese edition keeps a second name. The
    // first name's mark stays in every edition, as the dialogs list it.
    const bool japanese = m_context.IsJapaneseEdition();
    for (int id : {kNameJaField, kNameJaMarkLabel}) {
        if (QWidget* control = GetDlgItem(id)) {
            control->setVisible(japanese);
        }
    }
}

QGridLayout* AddressEditor::LayOutFieldRows(int nameLabel, std::initializer_list<FieldRow> rows) {
    const auto field = [this](int id) -> QWidget* {
        QWidget* control = GetDlgItem(id);
        return control != nullptr ? control : AddEdit(id);
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddLabel(nameLabel), 0, 0);
    grid->addWidget(AddLabel(kNameMarkLabel), 0, 1);
    grid->addWidget(field(kNameField), 0, 2);
    grid->addWidget(AddLabel(kNameJaMarkLabel), 1, 1);
    grid->addWidget(field(kNameJaField), 1, 2);
    int row = 2;
    for (const FieldRow& entry : rows) {
        grid->addWidget(AddLabel(entry.label), row, 0);
        grid->addWidget(field(entry.field), row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    return grid;
}

void AddressEditor::ArrangeFields(std::initializer_list<int> screenOrder) {
    ShowSecondNameInJapaneseOnly();
    ChainTabOrder(*this, screenOrder);
}

void AddressEditor::SetOpeningTexts(std::initializer_list<CatalogueLabel> labels) {
    ApplyListFont(m_context, *this, {kNameField, m_template.commentField});
    SetCatalogueTexts(m_context, *this,
                      m_mode == EditorMode::New ? m_template.titleNew : m_template.titleEdit,
                      labels);
    SizeFieldsForLimits();
}

void AddressEditor::SizeFieldsForLimits() {
    for (framework::CodePageLineEdit* edit : findChildren<framework::CodePageLineEdit*>()) {
        const int id = ControlIdOf(edit);
        const int limit = static_cast<int>(edit->ByteLimit());
        if (id == 0 || limit == 0) {
            continue;
        }
        const bool freeText = id == m_template.commentField || id == m_template.addressField;
        const int width =
            FieldWidthFor(*edit, freeText ? std::max(limit, kFreeTextMinChars) : limit);
        if (!freeText) {
            edit->setFixedWidth(width);
            if (layout() != nullptr) {
                layout()->setAlignment(edit, Qt::AlignLeft | Qt::AlignVCenter);
            }
        } else {
            edit->setMinimumWidth(width);
        }
    }
}

void AddressEditor::RefuseEntry(std::uint32_t message, int focusId) {
    editors::RefuseEntry(m_context, *this, message, focusId);
}

void AddressEditor::OnOK() {
    if (!CheckNumber() || !CheckNames() || !CheckOwnFields() || !CheckComment()) {
        return;
    }
    StoreChanges();
    // The exchange gives m_number the field's text, and refuses a value handed in longer than its
    // field that was left as it was.
    ModalDialog::OnOK();
}

bool AddressEditor::CheckNumber() {
    if (GetEdit(kNumberField)->isReadOnly()) {
        return true;
    }
    const std::uint32_t refused = CheckRegistrationNumber(*this, kNumberField, m_number, m_list);
    if (refused != 0) {
        RefuseEntry(refused, kNumberField);
        return false;
    }
    return true;
}

bool AddressEditor::CheckNames() {
    if (!CheckNameField(m_context, *this, kNameField, NameRule::Display, m_name, m_list,
                        m_template.nameTakenFromCatalogue)) {
        return false;
    }
    return !m_context.IsJapaneseEdition() ||
           CheckNameField(m_context, *this, kNameJaField, NameRule::Second, m_nameJa, m_list,
                          false);
}

bool AddressEditor::CheckComment() {
    if (HoldsFieldSeparator(GetDlgItemText(m_template.commentField))) {
        RefuseEntry(ui::message::kInvalidCharacters, m_template.commentField);
        return false;
    }
    return true;
}

bool AddressEditor::TakeSharedChanges() {
    bool changed = TakeChangedText(*this, kNameField, m_name);
    changed = TakeChangedText(*this, m_template.commentField, m_comment) || changed;
    if (m_context.IsJapaneseEdition()) {
        changed = TakeChangedText(*this, kNameJaField, m_nameJa) || changed;
    }
    return changed;
}

std::unique_ptr<AddressEditor> MakeAddressEditor(ui::EditorKind kind, const ui::UiContext& context,
                                                 const AddressListQueries* list, QWidget* parent) {
    switch (kind) {
        case ui::EditorKind::MailAddress:
            return std::make_unique<CMailAddressDlg>(context, list, parent);
        case ui::EditorKind::PcAddress:
            return std::make_unique<CPcAddressDlg>(context, list, parent);
        case ui::EditorKind::MailGroup:
            return std::make_unique<CMailGroupDlg>(context, list, parent);
        case ui::EditorKind::PcGroup:
            return std::make_unique<CPcGroupDlg>(context, list, parent);
    }
    return nullptr;
}

}  // namespace editors
