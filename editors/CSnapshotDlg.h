#pragma once

#include <string>
#include <vector>

#include "book/Snapshots.h"
#include "framework/ModalDialog.h"

class QTreeWidget;

namespace ui {
struct UiContext;
}

// Dialog 150: the snapshots of the book, newest first, with the time, the user who replaced the
// book and the entries of each side; OK (or a double click) chooses the selected one. OK is grayed
// while nothing is selected.
class CSnapshotDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 150;
    static constexpr int kListLabel = 1070;
    static constexpr int kList = 1071;

    CSnapshotDlg(const ui::UiContext& context, std::vector<book::SnapshotInfo> snapshots,
                 QWidget* parent = nullptr);
    ~CSnapshotDlg() override;

    // Out, on IDOK: the file name of the snapshot chosen.
    std::string m_chosen;

    QTreeWidget& List() const { return *m_list; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowOkState();

    const ui::UiContext& m_context;
    std::vector<book::SnapshotInfo> m_snapshots;
    QTreeWidget* m_list = nullptr;
};
