// Routes the main window's commands to the view.
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "view/CAddrConfigView.h"
#include "view/CsvImport.h"
#include "view/PrintList.h"
#include "view/PrintPreview.h"
#include "view/UndoSteps.h"

void CAddrConfigView::ConnectCommands() {
    m_list->SetOnDoubleClick([this](int) { m_host.Commands().Execute(framework::ID_EDIT_ENTRY); });
    InstallListManners();
    m_host.SetView(this);
    framework::CommandSet& commands = m_host.Commands();
    commands.SetHandler(framework::ID_FILE_APPLY, [this] { OnFileApply(); });
    commands.SetHandler(framework::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    // Each command that changes the book is one step for Undo.
    commands.SetHandler(framework::ID_FILE_IMPORT,
                        [this] { RecordBookStep(kImportStep, [this] { OnFileImport(); }); });
    commands.SetHandler(framework::ID_FILE_CSV_IMPORT, [this] {
        RecordSideStep(kCsvImportStep, [this] { ImportCsvFile(*this); });
    });
    commands.SetHandler(framework::ID_EDIT_NEW_ADDRESS,
                        [this] { RecordSideStep(kNewStep, [this] { NewAddress(); }); });
    commands.SetHandler(framework::ID_EDIT_NEW_GROUP,
                        [this] { RecordSideStep(kNewStep, [this] { NewGroup(); }); });
    commands.SetHandler(framework::ID_EDIT_ENTRY,
                        [this] { RecordSideStep(kEditStep, [this] { EditSelected(); }); });
    commands.SetHandler(framework::ID_DELETE_ENTRY,
                        [this] { RecordSideStep(kDeleteStep, [this] { DeleteSelected(); }); });
    commands.SetHandler(framework::ID_EDIT_COPY, [this] { OnEditCopy(); });
    commands.SetHandler(framework::ID_EDIT_PASTE,
                        [this] { RecordSideStep(kPasteStep, [this] { OnEditPaste(); }); });
    commands.SetHandler(framework::ID_FILE_PRINT, [this] { PrintShownList(*this); });
    commands.SetHandler(framework::ID_FILE_PRINT_PREVIEW, [this] { PreviewShownList(*this); });
    commands.SetHandler(framework::ID_FILE_EXPORT_CSV, [this] { OnFileExportCsv(); });
    commands.SetHandler(framework::ID_FILE_RESTORE_SNAPSHOT, [this] {
        RecordBookStep(kRestoreStep, [this] { OnFileRestoreSnapshot(); });
    });
    ConnectUndo();
}
