#include "editors/CSnapshotDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/MessageBox.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"

namespace {

constexpr int kRowRole = Qt::UserRole;

QString CountText(int count) {
    return count < 0 ? QStringLiteral("?") : QString::number(count);
}

}  // namespace

CSnapshotDlg::CSnapshotDlg(const ui::UiContext& context, std::vector<book::SnapshotInfo> snapshots,
                           QWidget* parent)
    : ModalDialog(parent), m_context(context), m_snapshots(std::move(snapshots)) {
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    auto* layout = new QVBoxLayout(this);
    QLabel* label = AddLabel(kListLabel);
    layout->addWidget(label);
    m_list = new QTreeWidget(this);
    RegisterControl(kList, m_list);
    label->setBuddy(m_list);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(4);
    layout->addWidget(m_list, 1);
    layout->addWidget(AddOkCancelButtons());
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { ShowOkState(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
    resize(560, 320);
}

CSnapshotDlg::~CSnapshotDlg() = default;

bool CSnapshotDlg::OnInitDialog() {
    ModalDialog::OnInitDialog();
    SetWindowText(m_context.GetMessageText(ui::message::kRestoreSnapshotTitle));
    SetDlgItemText(kListLabel, m_context.GetMessageText(ui::message::kSnapshotsLabel));
    m_list->setHeaderLabels({m_context.GetMessageText(ui::message::kSnapshotTimeTitle),
                             m_context.GetMessageText(ui::message::kSnapshotUserTitle),
                             m_context.GetMessageText(ui::message::kSnapshotMailTitle),
                             m_context.GetMessageText(ui::message::kSnapshotPcTitle)});
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(m_snapshots.size()));
    for (std::size_t i = 0; i < m_snapshots.size(); ++i) {
        const book::SnapshotInfo& snapshot = m_snapshots[i];
        auto* row = new QTreeWidgetItem(QStringList{
            QString::fromStdString(snapshot.time), QString::fromStdString(snapshot.user),
            CountText(snapshot.mailEntries), CountText(snapshot.pcEntries)});
        row->setData(0, kRowRole, static_cast<qulonglong>(i));
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        rows.push_back(row);
    }
    m_list->addTopLevelItems(rows);
    // The counts stand right under titles of their own side; the user takes what room is left.
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < m_list->columnCount(); ++column) {
        m_list->resizeColumnToContents(column);
    }
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int column : {2, 3}) {
        m_list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!rows.isEmpty()) {
        m_list->setCurrentItem(rows.front());
    }
    ShowOkState();
    m_list->setFocus();
    return false;
}

void CSnapshotDlg::ShowOkState() {
    if (QWidget* ok = GetDlgItem(framework::IDOK)) {
        ok->setEnabled(!m_list->selectedItems().isEmpty());
    }
}

void CSnapshotDlg::OnOK() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const auto index = selected.front()->data(0, kRowRole).toULongLong();
    m_chosen = m_snapshots[static_cast<std::size_t>(index)].fileName;
    ModalDialog::OnOK();
}
