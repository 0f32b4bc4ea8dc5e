#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QWidget>

#include "book/AddressEntry.h"
#include "book/BookSession.h"
#include "editors/ImportTarget.h"
#include "ui/MainView.h"
#include "ui/RowIcons.h"
#include "view/BookStates.h"

class CAddrConfigDoc;
class QUndoStack;
class KeptColumnWidths;

namespace ui {
struct UiContext;
struct SideDescription;
struct SideRecord;
class SideModel;
class SideProxy;
}  // namespace ui

namespace framework {
class ListControl;
}

// The main window's view: the list of one side of the book. The side's records are a model of
// their own (ui::SideModel), shown through a proxy that keeps the list's order (ui::SideProxy);
// they are the side's working data until they are stored back into its working copy. A row
// number the list or a command names is a row as shown; SourceRowOf finds its record.
class CAddrConfigView : public QWidget, public ImportTarget, public MainView {
public:
    static constexpr int kListId = 1000;

    // The document, the context and the window all outlive the view.
    CAddrConfigView(CAddrConfigDoc& document, const ui::UiContext& context, MainWindowHost& host,
                    QWidget* parent = nullptr);
    ~CAddrConfigView() override;

    // Start-up: finds the book, builds the mail columns, makes the working copies and loads the
    // mail side.
    void OnInitialUpdate();

    void BuildColumnTitles();
    void InsertColumns(const ui::SideDescription& side);
    bool ShowSide(book::Side side) override;
    // The side's columns, the rows gone; false when the side is shown already. The first call
    // makes the mail side's columns, whatever side it names.
    bool SetDisplayMode(book::Side side);
    void ReloadSide(book::Side side);
    // True; a copy that is missing or empty leaves the list empty.
    bool LoadSide(const std::string& path, book::Side side);
    // A new destination or group of the side shown (a kind of no side is its destination); the
    // row it is shown in, until the next sort.
    int AddRecord(book::AddressEntry entry) override;
    void Resort() override;
    void OnColumnClick(int column);
    void FitLastColumn();
    // `index` is a row as shown.
    void SelectRow(int index);
    void ShowFirstSelected();
    void ShowRowCount();
    void SetFilterText(const QString& text) override;
    void FocusList() override;
    const QString& FilterText() const { return m_filterText; }
    void SetFullRowSelect(bool on);
    void SetDirty(bool dirty) override;
    bool IsDirty() const { return m_dirty; }
    // False while the book could not be read into both working copies: nothing shown can be
    // stored, so the status bar says so and every command that changes the book is grayed.
    bool IsBookReadable() const override { return m_bookReadable; }

    // Queries of the editors and of the other commands; none changes the list.
    int GetRowCount() const override;
    int CountAddressRows() const override;
    bool IsTextInListColumn(std::string_view text, ui::Field field) const override;
    bool IsNameInList(std::string_view text) const override;
    bool IsNameInNamePairs(std::string_view text, int selector) const override;
    std::string FindNameByName2(std::string_view name2) const override;
    bool GetMemberCandidates(std::span<book::GroupMember> members) const override;
    // Takes the first group row under the number off the list (the document's request when a
    // group lost its last member); true when one went.
    bool DeleteRowByNumber(std::int32_t regNo);

    // The Update command: the rows back into the side's working copy. False when the copy could
    // not be written.
    bool StoreList() override;

    // The commands of the main window that act on the book, each concern in a file of its own
    // (FileCommands.cpp, EditCommands.cpp); ConnectCommands routes them to the window's commands.
    void ConnectCommands();
    // The context menu, Enter and the kept column widths (ListManners.cpp).
    void InstallListManners();
    // A file dropped on the window (DroppedFiles.cpp): a .csv file is imported into the mail side,
    // a .dat file replaces the book, each as its command does after the file dialog.
    bool CanOpenDroppedFile(const QString& path) const override;
    void OpenDroppedFile(const QString& path) override;
    bool OnFileApply();
    void OnFileSaveAs();
    // The import of a data file; `chosen` skips the file dialog.
    void OnFileImport(const std::optional<QString>& chosen = std::nullopt);
    // Snapshots (FileCommands.cpp): one chosen from the book's snapshots, imported as a data file
    // is; the side shown written as CSV (ExportCommands.cpp).
    void OnFileRestoreSnapshot();
    void OnFileExportCsv();
    bool ConfirmSaveOnClose() override;
    void NewAddress();
    void NewGroup();
    void EditSelected();
    void DeleteSelected();
    int FindFreeNumber() const override;
    // Copy remembers the selected row inside the view (the system clipboard is not used); Paste
    // opens the editor of its kind as new, pre-filled, on the side it was copied from.
    void OnEditCopy();
    void OnEditPaste();

    // Undo and Redo (UndoCommands.cpp): each command that changes the book runs through one of
    // the recorders, which keep the side's state (or both working copies' for a whole new book)
    // before and after it as one step. The stack's clean point is the book last applied.
    void ConnectUndo();
    void RecordSideStep(int labelString, const std::function<void()>& change);
    void RecordBookStep(int labelString, const std::function<void()>& change);
    // The name the step's label shows ("Delete "Office"").
    void NoteStepName(const std::string& name) { m_stepName = name; }
    // After Apply: the book as it is now is the book unchanged.
    void MarkUnchanged();
    QUndoStack& UndoStack() const { return *m_undo; }
    // A display name not yet in use for a pasted or imported destination: base(1), base(2), ...
    // MakeUniqueName tests the list's first column (letter case ignored); MakeUniquePairName, for
    // the Japanese edition, the name pairs' first names (selector 1) or second names (selector 0).
    std::string MakeUniqueName(std::string_view base);
    std::string MakeUniquePairName(std::string_view base, int selector) override;

    // The side's records, and the record of a row as shown (none for no such row).
    ui::SideModel& Records() { return *m_records; }
    const ui::SideModel& Records() const { return *m_records; }
    int SourceRowOf(int shownRow) const;
    int ShownRowOf(int sourceRow) const;
    // Keeps the record shown until the search text changes.
    void PinRecord(int sourceRow);
    const ui::SideRecord* RecordShown(int shownRow) const;
    // Whether the record is a group of the side shown.
    bool IsGroupRecord(const ui::SideRecord& record) const;
    // The text a field shows for the record; empty for a field the side shows no column of.
    std::string RecordText(const ui::SideRecord& record, ui::Field field) const;
    framework::ListControl& List() const { return *m_list; }
    MainWindowHost& Host() const { return m_host; }
    std::optional<book::Side> DisplayModeShown() const { return m_displayMode; }
    // The side whose columns the rows are read and written by. A list of no side, which has no
    // columns, goes by the PC side's, the wider one.
    const ui::SideDescription& SideShown() const;
    int SortColumn() const { return m_sortColumn; }
    bool SortDescending() const { return m_sortDescending; }
    const std::string& DataPath() const { return m_session.DataPath(); }
    const std::string& MailWorkPath() const { return m_session.MailWorkPath(); }
    const std::string& PcWorkPath() const { return m_session.PcWorkPath(); }
    CAddrConfigDoc& Document() const { return m_document; }
    const ui::UiContext& Context() const { return m_context; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnSize();
    // The import's replacement of the book shown by the copies `makeCopies` makes: the book
    // shown kept as a snapshot first (the snapshot `restored` is not pruned for it), `failure`
    // reported when no copies could be made.
    bool ReplaceBookShown(const std::function<book::SessionResult()>& makeCopies,
                          std::uint32_t failure, const std::string& restored = {});
    // At load (LoadReport.cpp): tells once per working copy what it holds beyond what the list
    // and the group table keep, and whether there is a book at all.
    void ReportLoadLosses(const std::string& path, std::span<const book::AddressEntry> entries);
    void ShowBookReadable();
    void EnableBookCommands();
    int LastColumn() const;
    void SortRecords();
    // The entries read from a working copy of the side as its records.
    std::vector<ui::SideRecord> RecordsOf(std::vector<book::AddressEntry> entries,
                                          book::Side side) const;
    // The records' places in the order StoreList writes them; the list's own order stays.
    std::vector<int> RowsInStoredOrder();
    void ShowUndoCommands();
    QString StepLabel(int labelString) const;
    SideState CaptureSide() const;
    void PutSide(book::Side side, const SideState& state);
    SideState ReadCopy(book::Side side);
    BookState CaptureCopies();
    void PutCopies(const BookState& state);
    // Whether the record holds the folded search text in a field the operator sees.
    bool RecordHolds(const ui::SideRecord& record, const QString& folded) const;
    // The width the operator set for the side's column, or the rule's; whether the operator set
    // the last column's, which then keeps no room for the scroll bar (ListManners.cpp).
    KeptColumnWidths& KeptWidths();
    int KeptWidthOr(book::Side side, int column, int ruleWidth);
    bool IsLastColumnKept();

    CAddrConfigDoc& m_document;
    const ui::UiContext& m_context;
    MainWindowHost& m_host;
    framework::ListControl* m_list = nullptr;
    ui::SideModel* m_records = nullptr;
    ui::SideProxy* m_order = nullptr;
    KeptColumnWidths* m_keptWidths = nullptr;  // made on first use

    bool m_dirty = false;
    bool m_bookReadable = true;
    std::set<std::string> m_lossesReported;
    book::BookSession m_session{m_document};
    std::optional<book::Side> m_displayMode;  // none before the first side is shown
    // The column titles by message number, as the language gave them at start-up.
    std::map<std::uint32_t, QString> m_columnTitles;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    // Whether the last column has the full width it was inserted with.
    bool m_lastColumnFull = true;
    bool m_shownOnce = false;
    QString m_filterText;
    QUndoStack* m_undo = nullptr;
    std::string m_stepName;
    // The last copy: the record kind copied (0 nothing yet) and the row's texts; a group's
    // members are fetched again at paste time, and a password is never copied.
    int m_clipKind = 0;
    std::string m_clipName;
    std::string m_clipNumber;
    std::string m_clipAddress;
    std::string m_clipFolder;
    std::string m_clipComment;
    // The suffix the name makers used last.
    int m_defaultNameCounter = 0;
    std::string m_clipName2;
};
