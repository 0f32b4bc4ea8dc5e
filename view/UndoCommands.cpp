// Undo and Redo: every change of the book the operator makes is one step on the view's stack,
// kept as the states of the book on either side of it.
#include <array>
#include <span>

#include <QUndoStack>

#include "book/CAddrConfigDoc.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "platform/CodePageText.h"
#include "platform/LanguageResources.h"
#include "ui/SideDescription.h"
#include "ui/SideModel.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/EditFlows.h"
#include "view/UndoSteps.h"

namespace {

// "&Undo %1\tCtrl+Z", "&Redo %1\tCtrl+Y", around a step's name.
constexpr int kUndoStepString = 2102;
constexpr int kRedoStepString = 2103;

// The groups in use, their members moved to the front slots in slot order, as AddGroupRecord
// takes them back.
std::vector<book::GroupRecord> GroupsInUse(const CAddrConfigDoc& document) {
    std::vector<book::GroupRecord> groups;
    for (const book::GroupRecord& record : document.GroupTable().Records()) {
        if (record.regNo == 0) {
            continue;
        }
        book::GroupRecord packed;
        packed.regNo = record.regNo;
        packed.kind = record.kind;
        packed.password = record.password;
        packed.memberCount =
            document.GetGroupMembers(record.regNo, book::kMaxMembers, packed.members);
        groups.push_back(std::move(packed));
    }
    return groups;
}

void RestoreGroups(CAddrConfigDoc& document, const std::vector<book::GroupRecord>& groups) {
    document.ResetGroups();
    for (const book::GroupRecord& group : groups) {
        document.AddGroupRecord(group);
    }
}

int SideCommand(book::Side side) {
    return side == book::Side::Mail ? framework::ID_VIEW_MAIL_SIDE : framework::ID_VIEW_PC_SIDE;
}

}  // namespace

void CAddrConfigView::ConnectUndo() {
    m_undo = new QUndoStack(this);
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { SetDirty(!clean); });
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { ShowUndoCommands(); });
    framework::CommandSet& commands = m_host.Commands();
    commands.SetHandler(framework::ID_EDIT_UNDO, [this] {
        if (m_undo->canUndo() && m_bookReadable) {
            m_undo->undo();
        }
    });
    commands.SetHandler(framework::ID_EDIT_REDO, [this] {
        if (m_undo->canRedo() && m_bookReadable) {
            m_undo->redo();
        }
    });
    ShowUndoCommands();
}

void CAddrConfigView::ShowUndoCommands() {
    framework::CommandSet& commands = m_host.Commands();
    const auto show = [&](int id, bool can, const QString& step, int stepString) {
        commands.EnableMenuItem(id, can && m_bookReadable);
        QString text = m_context.resources != nullptr
                           ? m_context.resources->Text(QStringLiteral("command/%1").arg(id))
                           : QString();
        if (can && m_context.resources != nullptr) {
            const QString named = m_context.resources->StringText(stepString);
            if (!named.isEmpty()) {
                // A name's own "&" is no mnemonic.
                text = named.arg(QString(step).replace(QLatin1Char('&'), QStringLiteral("&&")));
            }
        }
        if (!text.isEmpty()) {
            commands.ModifyMenuText(id, text);
        }
    };
    show(framework::ID_EDIT_UNDO, m_undo->canUndo(), m_undo->undoText(), kUndoStepString);
    show(framework::ID_EDIT_REDO, m_undo->canRedo(), m_undo->redoText(), kRedoStepString);
}

void CAddrConfigView::MarkUnchanged() {
    m_undo->setClean();
    SetDirty(false);
}

QString CAddrConfigView::StepLabel(int labelString) const {
    QString label =
        m_context.resources != nullptr ? m_context.resources->StringText(labelString) : QString();
    if (label.contains(QLatin1String("%1"))) {
        label = label.arg(platform::DecodeForDisplay(m_stepName, m_context.codePage));
    }
    return label;
}

SideState CAddrConfigView::CaptureSide() const {
    return {m_records->Records(), GroupsInUse(m_document)};
}

void CAddrConfigView::PutSide(book::Side side, const SideState& state) {
    if (m_displayMode != side) {
        // As the operator would switch: the side shown is stored first.
        m_host.Commands().Execute(SideCommand(side));
        if (m_displayMode != side) {
            return;
        }
    }
    RestoreGroups(m_document, state.groups);
    m_records->ResetRecords(state.records);
    FitLastColumn();
    Resort();
}

SideState CAddrConfigView::ReadCopy(book::Side side) {
    m_document.ResetGroups();
    SideState state;
    const std::string& path = m_session.WorkPath(side);
    std::vector<book::AddressEntry> entries;
    if (!path.empty()) {
        m_document.ReadBook(path, side, entries);
    }
    state.records = RecordsOf(std::move(entries), side);
    state.groups = GroupsInUse(m_document);
    return state;
}

BookState CAddrConfigView::CaptureCopies() {
    // The side shown as StoreList would write it, without writing it; the other from its copy.
    SideState shown;
    for (const int source : RowsInStoredOrder()) {
        shown.records.push_back(m_records->Record(source));
    }
    shown.groups = GroupsInUse(m_document);
    const book::Side shownSide = m_displayMode.value_or(book::Side::Mail);
    const book::Side other = shownSide == book::Side::Mail ? book::Side::Pc : book::Side::Mail;
    SideState otherState = ReadCopy(other);
    RestoreGroups(m_document, shown.groups);
    return shownSide == book::Side::Mail ? BookState{std::move(shown), std::move(otherState)}
                                         : BookState{std::move(otherState), std::move(shown)};
}

void CAddrConfigView::PutCopies(const BookState& state) {
    for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
        const SideState& kept = side == book::Side::Mail ? state.mail : state.pc;
        RestoreGroups(m_document, kept.groups);
        std::vector<book::AddressEntry> entries;
        for (const ui::SideRecord& record : kept.records) {
            entries.push_back(StoredEntry(ui::Describe(side), record, m_document));
        }
        m_session.StoreSide(side, entries);
    }
    ReloadSide(m_displayMode.value_or(book::Side::Mail));
}

void CAddrConfigView::RecordSideStep(int labelString, const std::function<void()>& change) {
    if (!m_displayMode || !m_bookReadable) {
        change();
        return;
    }
    const book::Side side = *m_displayMode;
    SideState before = CaptureSide();
    m_stepName.clear();
    change();
    if (m_displayMode != side) {
        return;
    }
    SideState after = CaptureSide();
    if (after == before) {
        return;
    }
    m_undo->push(new BookChange(
        StepLabel(labelString), [this, side, before] { PutSide(side, before); },
        [this, side, after] { PutSide(side, after); }));
}

void CAddrConfigView::RecordBookStep(int labelString, const std::function<void()>& change) {
    if (!m_bookReadable) {
        change();
        return;
    }
    BookState before = CaptureCopies();
    change();
    if (!m_bookReadable) {
        return;
    }
    BookState after = CaptureCopies();
    if (after == before) {
        return;
    }
    m_stepName.clear();
    m_undo->push(new BookChange(
        StepLabel(labelString), [this, before] { PutCopies(before); },
        [this, after] { PutCopies(after); }));
}
