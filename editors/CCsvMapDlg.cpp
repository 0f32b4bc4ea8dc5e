#include "editors/CCsvMapDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "framework/CodePageLineEdit.h"

#include "book/CsvFile.h"
#include "editors/CImportConfirmDlg.h"
#include "editors/EditorSupport.h"
#include "framework/ControlText.h"
#include "framework/MessageBox.h"
#include "platform/CodePageText.h"
#include "platform/LanguageResources.h"
#include "ui/ColumnTitle.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace {

constexpr int kNoneEntryResource = 2001;
// Wide enough for most titles; a longer one is shown whole in the open list.
constexpr int kComboMinimumCharacters = 24;

QString ResourceString(const ui::UiContext& context, int id) {
    return context.resources != nullptr ? context.resources->StringText(id) : QString();
}

}  // namespace

CCsvMapDlg::CCsvMapDlg(const ui::UiContext& context, ImportTarget& target, QWidget* parent)
    : ModalDialog(parent), m_context(context), m_target(target) {
    BuildLayout();
    editors::LoadTemplateTexts(m_context, *this, kDialogId);
}

CCsvMapDlg::~CCsvMapDlg() = default;

QComboBox* CCsvMapDlg::Combo(int id) const {
    return qobject_cast<QComboBox*>(GetDlgItem(id));
}

void CCsvMapDlg::BuildLayout() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddLabel(kBookFieldsLabel), 0, 0);
    grid->addWidget(AddLabel(kFileFieldsLabel), 0, 1);
    const int rows[][2] = {{kNameBox, kNameCombo},
                           {kName2Box, kName2Combo},
                           {kAddressBox, kAddressCombo},
                           {kCommentBox, kCommentCombo}};
    int line = 1;
    for (const auto& row : rows) {
        framework::CodePageLineEdit* box = AddEdit(row[0]);
        box->setReadOnly(true);
        // Names of the book's fields, not entries: Tab goes from choice to choice.
        box->setFocusPolicy(Qt::NoFocus);
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The default inline completion takes the first Enter to accept the selected text, so
        // that Enter would reach OK only the second time; the list offers every title anyway.
        combo->setCompleter(nullptr);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kComboMinimumCharacters);
        RegisterControl(row[1], combo);
        grid->addWidget(box, line, 0);
        grid->addWidget(combo, line, 1);
        // The second name exists only in the Japanese edition; elsewhere its row stays hidden.
        if (row[0] == kName2Box && !m_context.IsJapaneseEdition()) {
            box->hide();
            combo->hide();
        }
        ++line;
    }
    grid->addWidget(AddOkCancelButtons(), line, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

bool CCsvMapDlg::OnInitDialog() {
    ModalDialog::OnInitDialog();
    editors::ApplyListFont(m_context, *this, {kNameCombo, kAddressCombo, kCommentCombo});
    editors::SetCatalogueTexts(m_context, *this, ui::message::kAssignCsvFieldsTitle,
                               {{kBookFieldsLabel, ui::message::kBookFieldsLabel},
                                {kFileFieldsLabel, ui::message::kCsvFieldsLabel}});

    constexpr ui::TitlePlace box = ui::TitlePlace::MappingBox;
    if (m_context.IsJapaneseEdition()) {
        SetDlgItemText(kNameBox, ui::NamePartTitle(m_context, ui::NamePart::Roman, box));
        SetDlgItemText(kName2Box, ui::NamePartTitle(m_context, ui::NamePart::Japanese, box));
    } else {
        SetDlgItemText(kNameBox,
                       ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Name, box));
    }
    SetDlgItemText(kAddressBox,
                   ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Address, box));
    SetDlgItemText(kCommentBox,
                   ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Comment, box));

    m_nameColumn = -1;
    m_addressColumn = -1;
    m_commentColumn = -1;
    if (!FillCombos()) {
        // A folder, a FIFO or a file that cannot be read has nothing to map.
        ui::ShowAppMessage(m_context, ui::message::kFileNotValid, ui::MessageKind::Error,
                           framework::MB_OK, this);
        EndDialog(framework::IDCANCEL);
    }
    return true;
}

bool CCsvMapDlg::FillCombos() {
    const QString unnamed = m_context.UsesBuiltInTexts()
                                ? QString()
                                : m_context.GetMessageText(ui::message::kUnnamedColumn);
    book::CsvStatus status;
    const std::vector<std::string> titles = book::ReadCsvColumnNames(
        m_csvPath, framework::ControlTextToBytes(unnamed, m_context.codePage), &status);
    if (!status.Ok()) {
        return false;
    }
    if (titles.empty()) {
        return true;  // no line: the choices stay empty
    }
    const bool japanese = m_context.IsJapaneseEdition();
    Combo(kCommentCombo)
        ->addItem(m_context.UsesBuiltInTexts()
                      ? ResourceString(m_context, kNoneEntryResource)
                      : m_context.GetMessageText(ui::message::kNoColumnEntry));
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(titles.size()));
    for (const std::string& title : titles) {
        shown.append(platform::DecodeForDisplay(title, m_context.codePage));
    }
    Combo(kNameCombo)->addItems(shown);
    if (japanese) {
        Combo(kName2Combo)->addItems(shown);
    }
    Combo(kAddressCombo)->addItems(shown);
    Combo(kCommentCombo)->addItems(shown);

    const auto choose = [this](int id, int entry) {
        QComboBox* combo = Combo(id);
        combo->setCurrentIndex(entry < combo->count() ? entry : 0);
    };
    choose(kNameCombo, 0);
    if (japanese) {
        choose(kName2Combo, 1);
        choose(kAddressCombo, 2);
    } else {
        choose(kAddressCombo, 1);
    }
    choose(kCommentCombo, 0);
    return true;
}

int CCsvMapDlg::ChosenEntry(int comboId) const {
    const QComboBox* combo = Combo(comboId);
    const int entry = combo->currentIndex();
    // A text typed into the box chooses no entry.
    if (entry < 0 || combo->currentText() != combo->itemText(entry)) {
        return -1;
    }
    return entry;
}

void CCsvMapDlg::OnOK() {
    m_nameColumn = ChosenEntry(kNameCombo);
    m_addressColumn = ChosenEntry(kAddressCombo);
    m_commentColumn = ChosenEntry(kCommentCombo);
    m_name2Column = m_context.IsJapaneseEdition() ? ChosenEntry(kName2Combo) : -1;

    CImportConfirmDlg confirm(m_context, m_target, this);
    confirm.m_csvPath = m_csvPath;
    confirm.m_columns = {.commentColumn = m_commentColumn - 1,
                         .addressColumn = m_addressColumn,
                         .nameColumn = m_nameColumn,
                         .name2Column = m_name2Column};
    if (confirm.DoModal() == framework::IDOK) {
        EndDialog(framework::IDOK);
    }
    // Back: the mapping stays open with its choices, to be changed and looked at again.
}
