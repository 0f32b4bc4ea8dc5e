#include "editors/CCsvMapDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "framework/CodePageLineEdit.h"

#include "book/CsvFile.h"
#include "book/CsvMapping.h"
#include "editors/CImportConfirmDlg.h"
#include "editors/EditorSupport.h"
#include "framework/ControlText.h"
#include "framework/ListControl.h"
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

// The preview shows the first records, no more.
constexpr int kPreviewRows = static_cast<int>(book::kCsvPreviewRows);
constexpr int kPreviewCommentWidth = 120;

// The choices' entries, in order.
constexpr book::CsvEncoding kEncodings[] = {book::CsvEncoding::CodePage, book::CsvEncoding::Utf8,
                                            book::CsvEncoding::Utf16};
constexpr book::CsvSeparator kSeparators[] = {
    book::CsvSeparator::Comma, book::CsvSeparator::Semicolon, book::CsvSeparator::Tab};

QString ResourceString(const ui::UiContext& context, int id) {
    return context.resources != nullptr ? context.resources->StringText(id) : QString();
}

template <typename T, std::size_t N>
int EntryOf(const T (&entries)[N], T value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i] == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

template <typename T, std::size_t N>
T ValueAt(const T (&entries)[N], int entry) {
    return entry >= 0 && static_cast<std::size_t>(entry) < N ? entries[entry] : entries[0];
}

}  // namespace

CCsvMapDlg::CCsvMapDlg(const ui::UiContext& context, ImportTarget& target, QWidget* parent)
    : ModalDialog(parent),
      m_context(context),
      m_target(target),
      m_preview(new framework::ListControl(this)) {
    BuildLayout();
    editors::LoadTemplateTexts(m_context, *this, kDialogId);
}

CCsvMapDlg::~CCsvMapDlg() = default;

QComboBox* CCsvMapDlg::Combo(int id) const {
    return qobject_cast<QComboBox*>(GetDlgItem(id));
}

void CCsvMapDlg::BuildLayout() {
    auto* grid = new QGridLayout(this);
    // How the file is read comes first: the titles below follow from it.
    const auto addChoice = [this](int id) {
        auto* combo = new QComboBox(this);
        RegisterControl(id, combo);
        return combo;
    };
    auto* reading = new QHBoxLayout;
    reading->addWidget(AddLabel(kEncodingLabel));
    QComboBox* encoding = addChoice(kEncodingCombo);
    reading->addWidget(encoding);
    reading->addSpacing(12);
    reading->addWidget(AddLabel(kSeparatorLabel));
    QComboBox* separator = addChoice(kSeparatorCombo);
    reading->addWidget(separator);
    reading->addStretch(1);
    grid->addLayout(reading, 0, 0, 1, 2);
    connect(encoding, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) {
            OnReadOptionChanged(true);
        }
    });
    connect(separator, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) {
            OnReadOptionChanged(false);
        }
    });

    grid->addWidget(AddLabel(kBookFieldsLabel), 1, 0);
    grid->addWidget(AddLabel(kFileFieldsLabel), 1, 1);
    const int rows[][2] = {{kNameBox, kNameCombo},
                           {kName2Box, kName2Combo},
                           {kAddressBox, kAddressCombo},
                           {kCommentBox, kCommentCombo}};
    int line = 2;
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
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling) {
                UpdatePreview();
            }
        });
        connect(combo, &QComboBox::editTextChanged, this, [this] {
            if (!m_filling) {
                UpdatePreview();
            }
        });
        ++line;
    }

    grid->addWidget(AddLabel(kPreviewLabel), line++, 0, 1, 2);
    RegisterControl(kPreviewList, m_preview);
    // A look at the file, not a choice: Tab passes it by.
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    grid->addWidget(m_preview, line++, 0, 1, 2);
    grid->addWidget(AddOkCancelButtons(), line, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

bool CCsvMapDlg::OnInitDialog() {
    ModalDialog::OnInitDialog();
    editors::ApplyListFont(m_context, *this, {kNameCombo, kAddressCombo, kCommentCombo});
    editors::SetCatalogueTexts(m_context, *this, ui::message::kAssignCsvFieldsTitle,
                               {{kBookFieldsLabel, ui::message::kBookFieldsLabel},
                                {kFileFieldsLabel, ui::message::kCsvFieldsLabel}});
    // Texts this dialog adds: the catalogue's in every edition.
    SetDlgItemText(kEncodingLabel, m_context.GetMessageText(ui::message::kCsvEncodingLabel));
    SetDlgItemText(kSeparatorLabel, m_context.GetMessageText(ui::message::kCsvSeparatorLabel));
    SetDlgItemText(kPreviewLabel, m_context.GetMessageText(ui::message::kCsvPreviewLabel));
    // Entries, not choices yet: the file's guess chooses below.
    m_filling = true;
    Combo(kEncodingCombo)
        ->addItems(QStringList{
            m_context.FormatMessageText(ui::message::kCsvCodePageEntry,
                                        QStringList{QString::number(m_context.codePage)}),
            QStringLiteral("UTF-8"), QStringLiteral("UTF-16")});
    Combo(kSeparatorCombo)
        ->addItems(QStringList{m_context.GetMessageText(ui::message::kCsvCommaEntry),
                               m_context.GetMessageText(ui::message::kCsvSemicolonEntry),
                               m_context.GetMessageText(ui::message::kCsvTabEntry)});
    m_filling = false;
    if (m_context.listFont) {
        m_preview->SetListFont(*m_context.listFont);
    }
    CImportConfirmDlg::InsertFieldColumns(m_context, *m_preview, 0);
    // The comment takes what the dialog's width leaves, as the confirmation's last column does,
    // and every column shows without a scroll bar.
    m_preview->header()->setStretchLastSection(true);
    int columnsWidth = kPreviewCommentWidth;
    for (int column = 0; column + 1 < m_preview->GetColumnCount(); ++column) {
        columnsWidth += m_preview->GetColumnWidth(column);
    }
    m_preview->setMinimumWidth(columnsWidth + 2 * m_preview->frameWidth());
    // Room for the records shown and the column titles, no more.
    m_preview->setFixedHeight(m_preview->header()->sizeHint().height() +
                              kPreviewRows * m_preview->GetRowHeight() +
                              2 * m_preview->frameWidth() + 2);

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
    book::CsvStatus status;
    m_options = book::GuessCsvReadOptions(m_csvPath, &status);
    if (!status.Ok() || !FillCombos()) {
        // A folder, a FIFO or a file that cannot be read has nothing to map.
        ui::ShowAppMessage(m_context, ui::message::kFileNotValid, ui::MessageKind::Error,
                           framework::MB_OK, this);
        EndDialog(framework::IDCANCEL);
    }
    return true;
}

bool CCsvMapDlg::FillCombos() {
    m_filling = true;
    const bool filled = [this] {
        Combo(kEncodingCombo)->setCurrentIndex(EntryOf(kEncodings, m_options.encoding));
        Combo(kSeparatorCombo)->setCurrentIndex(EntryOf(kSeparators, m_options.separator));
        const bool japanese = m_context.IsJapaneseEdition();
        for (int id : {kNameCombo, kName2Combo, kAddressCombo, kCommentCombo}) {
            Combo(id)->clear();
        }
        book::CsvStatus status;
        const std::vector<std::string> titles = book::ReadCsvTitles(m_csvPath, m_options, &status);
        if (!status.Ok()) {
            return false;
        }
        if (titles.empty()) {
            return true;  // no line: the choices stay empty
        }
        Combo(kCommentCombo)
            ->addItem(m_context.UsesBuiltInTexts()
                          ? ResourceString(m_context, kNoneEntryResource)
                          : m_context.GetMessageText(ui::message::kNoColumnEntry));
        const QString unnamed = m_context.UsesBuiltInTexts()
                                    ? QString()
                                    : m_context.GetMessageText(ui::message::kUnnamedColumn);
        const std::string unnamedBytes = framework::ControlTextToBytes(unnamed, m_context.codePage);
        QStringList shown;
        shown.reserve(static_cast<qsizetype>(titles.size()));
        for (std::size_t column = 0; column < titles.size(); ++column) {
            shown.append(platform::DecodeForDisplay(
                book::CsvColumnTitle(titles[column], column, unnamedBytes), m_context.codePage));
        }
        Combo(kNameCombo)->addItems(shown);
        if (japanese) {
            Combo(kName2Combo)->addItems(shown);
        }
        Combo(kAddressCombo)->addItems(shown);
        Combo(kCommentCombo)->addItems(shown);

        // The columns the titles name, else the defaults (name 0, address 1; second name 1 and
        // address 2 in the Japanese edition); the first entry where that one does not exist.
        const book::CsvColumns guess =
            book::GuessCsvColumns(titles, book::EditionOf(m_context.languageId));
        const auto choose = [this](int id, int entry) {
            QComboBox* combo = Combo(id);
            combo->setCurrentIndex(entry >= 0 && entry < combo->count() ? entry : 0);
        };
        choose(kNameCombo, guess.nameColumn);
        if (japanese) {
            choose(kName2Combo, guess.name2Column);
        }
        choose(kAddressCombo, guess.addressColumn);
        choose(kCommentCombo, guess.commentColumn + 1);
        return true;
    }();
    m_filling = false;
    UpdatePreview();
    return filled;
}

void CCsvMapDlg::OnReadOptionChanged(bool encodingChanged) {
    m_options.encoding = ValueAt(kEncodings, Combo(kEncodingCombo)->currentIndex());
    m_options.separator = ValueAt(kSeparators, Combo(kSeparatorCombo)->currentIndex());
    if (encodingChanged) {
        // Read in another character set, the title line may split best at another separator.
        m_options.separator = book::GuessCsvSeparator(m_csvPath, m_options.encoding);
    }
    if (!FillCombos()) {
        // The file went away or changed into something unreadable since the dialog opened.
        ui::ShowAppMessage(m_context, ui::message::kFileNotValid, ui::MessageKind::Error,
                           framework::MB_OK, this);
    }
}

book::CsvColumns CCsvMapDlg::ChosenColumns() const {
    const std::int32_t comment = ChosenEntry(kCommentCombo);
    return {.commentColumn = comment < 0 ? -1 : comment - 1,
            .addressColumn = ChosenEntry(kAddressCombo),
            .nameColumn = ChosenEntry(kNameCombo),
            .name2Column = m_context.IsJapaneseEdition() ? ChosenEntry(kName2Combo) : -1};
}

void CCsvMapDlg::UpdatePreview() {
    m_preview->DeleteAllItems();
    if (Combo(kNameCombo)->count() == 0) {
        return;
    }
    const std::vector<book::AddressEntry> rows = book::ReadCsvPreview(
        m_csvPath, m_options, ChosenColumns(), book::EditionOf(m_context.languageId));
    const bool japanese = m_context.IsJapaneseEdition();
    std::uint32_t key = 0;
    for (const book::AddressEntry& entry : rows) {
        const int row = m_preview->InsertItem(m_preview->GetItemCount(), entry.name, -1, ++key);
        int column = 1;
        if (japanese) {
            m_preview->SetItemText(row, column++, entry.name2);
        }
        m_preview->SetItemText(row, column++, entry.address);
        m_preview->SetItemText(row, column, entry.comment);
    }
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
    confirm.m_options = m_options;
    confirm.m_columns = ChosenColumns();
    if (confirm.DoModal() == framework::IDOK) {
        EndDialog(framework::IDOK);
    }
    // Back: the mapping stays open with its choices, to be changed and looked at again.
}
