#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>

#include "book/CsvFile.h"
#include "framework/ModalDialog.h"

class ImportLineDelegate;
class ImportLines;
class ImportProgress;
class ImportTarget;

namespace framework {
class ListControl;
}

namespace ui {
struct UiContext;
}

// Dialog 146: the rows a CSV file gives under one mapping, each line marked by its faults ("?"
// minor, "!" grave) and coloured by its mark. The operator corrects lines in the mail address
// editor and adds the selected ones to the book; a line with a grave fault is never added until
// it has been corrected. Its lines (ImportLines) show the rows read where the reader keeps them.
class CImportConfirmDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 146;

    static constexpr int kList = 1049;
    static constexpr int kAddButton = 1051;
    static constexpr int kEditButton = 1062;
    static constexpr int kSelectedLabel = 1065;
    static constexpr int kSelectedField = 1059;
    // Above the list: how many rows, how many with a fault, how many Add will change.
    static constexpr int kSummaryLabel = 1069;

    // `context` and `target` outlive the dialog.
    CImportConfirmDlg(const ui::UiContext& context, ImportTarget& target,
                      QWidget* parent = nullptr);
    ~CImportConfirmDlg() override;

    QColor m_textColor;
    QColor m_backColor;
    // In: the mapping, the file and how it is read.
    book::CsvColumns m_columns;
    std::string m_csvPath;
    book::CsvReadOptions m_options;
    std::int32_t m_sortColumn = 1;
    std::int32_t m_sortDescending = 0;
    std::uint32_t m_nextRowKey = 0;

    framework::ListControl& List() const { return *m_list; }
    const ImportLineDelegate& Delegate() const { return *m_delegate; }

    void OnAdd();
    void OnEdit();
    void OnColumnClick(int column);
    void Resort();

    // The mark a fault score shows.
    static const char* MarkOf(std::int32_t checkLevel);
    // The columns of the mail fields, from `first` on: name, (second name,) address, comment,
    // titled and sized as this list shows them; the mapping's preview shows the same.
    static void InsertFieldColumns(const ui::UiContext& context, framework::ListControl& list,
                                   int first);
    struct FieldColumn {
        QString title;
        int width = 0;
    };
    static std::vector<FieldColumn> FieldColumns(const ui::UiContext& context,
                                                 const framework::ListControl& list, int first);

    // What Add would make of a line's names now: the name (and second name) as added, and
    // whether it is cut to a display name's length or renamed because it is in use.
    struct AddedNames {
        std::string name;
        std::string name2;
        bool nameCut = false;
        bool nameRenamed = false;
        bool name2Cut = false;
        bool name2Renamed = false;
        bool Changed() const { return nameCut || nameRenamed || name2Cut || name2Renamed; }
    };
    AddedNames NamesAsAdded(int row) const;
    // What a line's mark and colour mean for it, one sentence a fault; empty for a clean line
    // that Add takes as it is.
    QString LineToolTip(int row) const;
    // Rows, rows with a grave fault, rows Add would change, as the line above the list says.
    int FaultRows() const { return m_faultRows; }
    int ChangedRows() const { return m_changedRows; }

protected:
    bool OnInitDialog() override;
    // Once lines were added there is no mapping to go back to: Escape and the close box end the
    // dialog as OK, so the mapping closes too and cannot add the same lines again.
    void OnCancel() override;

private:
    void BuildLayout();
    void InsertColumns();
    // False when the operator cancelled the reading or the file could not be read whole (told).
    bool LoadLines();
    // False when cancelled; the order then stays as it was.
    bool SortLines(ImportProgress& progress);
    // Sorts by the column in that direction, under a progress of its own.
    void SortBy(int column, bool descending);
    // Counts the faulty and the changed rows and shows them above the list.
    bool CountLines(ImportProgress& progress);
    void RecountLines();
    void ShowSummary();
    void ShowChangedNames(const std::vector<QString>& changes);
    void ShowSelectedCount();
    void ShowNotice(std::uint32_t number);
    int AddressColumn() const;
    // A copy of a line's text, which lives in the lines shown.
    std::string LineText(int row, int column) const;
    int CommentColumn() const;
    // The places 0 to count - 1 in the order of their texts (the locale's collation, letter case
    // ignored), stable; descending turns the comparison round.
    std::vector<std::uint32_t> SortedOrder(
        std::size_t count, const std::function<std::string_view(std::size_t)>& textOf,
        bool descending) const;

    const ui::UiContext& m_context;
    ImportTarget& m_target;
    framework::ListControl* m_list;
    ImportLines* m_lines;
    ImportLineDelegate* m_delegate = nullptr;
    bool m_addedLines = false;
    int m_faultRows = 0;
    int m_changedRows = 0;
};
