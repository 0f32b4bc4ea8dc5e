// How the editors and the member pickers size themselves: fields for their limits, dialogs that
// grow with what they show, pickers no wider than their owners, member lists without a horizontal
// scroll bar beside a vertical one, and the focus when a picker closes.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QTest>

#include "EditorTestSupport.h"
#include "GroupTestSupport.h"
#include "editors/AddressEditor.h"
#include "editors/GroupEditor.h"
#include "editors/MemberPicker.h"
#include "framework/CodePageLineEdit.h"
#include "framework/ListControl.h"
#include "framework/ModalDialog.h"
#include "framework/ModalDialogHook.h"
#include "ui/SideDescription.h"

namespace editortest {
namespace {

using framework::IDOK;
using framework::ModalDialog;

// The fields that hold free text: the mail and PC addresses and the comments.
const std::set<int> kFreeTextFields = {1010, 1030, 1017, 1012};

std::vector<book::GroupMember> ManyMembers(int count, const std::string& folder = {}) {
    std::vector<book::GroupMember> members;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Member " + std::to_string(100 + i);
        members.push_back(Member(name, "member" + std::to_string(i) + "@example.com", folder));
    }
    return members;
}

void FillGroup(editors::GroupEditor& dialog, const std::vector<book::GroupMember>& members) {
    dialog.m_mode = editors::EditorMode::Edit;
    dialog.m_name = "Team";
    dialog.m_number = "004";
    dialog.m_comment = "Weekly";
    dialog.SetMembers(members);
}

// A list whose rows do not all fit shows its vertical bar and no horizontal one, and its columns
// fill the viewport exactly; End and Home keep the first column in sight.
void ExpectFitsWithoutHorizontalBar(framework::ListControl& list) {
    ASSERT_GT(list.GetItemCount(), list.GetCountPerPage());
    EXPECT_TRUE(list.HasVerticalScrollBar());
    int columns = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        columns += list.GetColumnWidth(column);
    }
    EXPECT_EQ(columns, list.viewport()->width());
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(&list, key);
        EXPECT_EQ(list.horizontalScrollBar()->value(), 0) << key;
    }
}

using DialogSizeTest = EditorTest;

TEST_F(DialogSizeTest, EveryFieldShowsItsLimitInAverageCharactersOfItsFont) {
    const ui::EditorKind kinds[] = {ui::EditorKind::MailAddress, ui::EditorKind::PcAddress,
                                    ui::EditorKind::MailGroup, ui::EditorKind::PcGroup};
    for (const char* language : {"English", "Japanese", "TChinese", "German"}) {
        UseLanguage(language);
        for (ui::EditorKind kind : kinds) {
            SCOPED_TRACE(std::string(language) + " kind " + std::to_string(static_cast<int>(kind)));
            const std::unique_ptr<editors::AddressEditor> dialog =
                editors::MakeAddressEditor(kind, Context(), &m_list, nullptr);
            OpenAndInspect(*dialog, [](ModalDialog& shown) {
                int fields = 0;
                for (auto* edit : shown.findChildren<framework::CodePageLineEdit*>()) {
                    const int id = shown.ControlIdOf(edit);
                    if (!edit->isVisibleTo(&shown) || edit->ByteLimit() == 0) {
                        continue;
                    }
                    ++fields;
                    int chars = static_cast<int>(edit->ByteLimit());
                    if (kFreeTextFields.count(id) != 0) {
                        EXPECT_GE(chars, 32) << id;
                        chars = std::max(chars, 40);
                    }
                    const int average = QFontMetrics(edit->font()).averageCharWidth();
                    EXPECT_GE(edit->width(), chars * average) << id;
                    // Inside the dialog, nothing cut off at its edge.
                    EXPECT_TRUE(shown.rect().contains(edit->geometry())) << id;
                }
                EXPECT_GE(fields, 3);
                for (auto* label : shown.findChildren<QLabel*>()) {
                    if (label->isVisibleTo(&shown)) {
                        EXPECT_GE(label->width(), label->sizeHint().width())
                            << label->text().toStdString();
                    }
                }
            });
        }
    }
}

TEST_F(DialogSizeTest, AnEditorGrowsWithALongerLabel) {
    UseLanguage("English");
    for (ui::EditorKind kind : {ui::EditorKind::MailAddress, ui::EditorKind::PcGroup}) {
        const std::unique_ptr<editors::AddressEditor> dialog =
            editors::MakeAddressEditor(kind, Context(), &m_list, nullptr);
        OpenAndInspect(*dialog, [](ModalDialog& shown) {
            const int before = shown.width();
            QWidget* label = shown.GetDlgItem(editors::GroupEditor::kNameLabel);
            ASSERT_NE(label, nullptr);
            shown.SetDlgItemText(editors::GroupEditor::kNameLabel,
                                 QString(60, QLatin1Char('W')) + QLatin1Char(':'));
            shown.layout()->activate();
            EXPECT_GT(shown.width(), before);
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_TRUE(shown.rect().contains(label->geometry()));
        });
    }
}

TEST_F(DialogSizeTest, GroupMemberListsShowNoHorizontalBarBesideAVerticalOne) {
    for (const char* language : {"English", "Japanese"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        CMailGroupDlg mail(Context(), &m_list);
        FillGroup(mail, ManyMembers(30));
        OpenAndInspect(mail, [](ModalDialog& shown) {
            framework::ListControl& list = ListOf(shown, CMailGroupDlg::kMemberList);
            ExpectFitsWithoutHorizontalBar(list);
            // Also when the dialog is made wider, and back.
            shown.resize(shown.width() + 150, shown.height());
            shown.layout()->activate();
            ExpectFitsWithoutHorizontalBar(list);
            shown.resize(shown.width() - 150, shown.height());
            shown.layout()->activate();
            ExpectFitsWithoutHorizontalBar(list);
        });
        CPcGroupDlg pc(Context(), &m_list);
        FillGroup(pc, ManyMembers(30, "7"));
        OpenAndInspect(pc, [](ModalDialog& shown) {
            ExpectFitsWithoutHorizontalBar(ListOf(shown, CPcGroupDlg::kMemberList));
        });
    }
}

TEST_F(DialogSizeTest, PickerListsShowNoHorizontalBarBesideAVerticalOne) {
    UseLanguage("English");
    m_list.candidates = ManyMembers(60, "12");
    std::vector<book::GroupMember> members(m_list.candidates.begin(),
                                           m_list.candidates.begin() + 30);
    CAddFoldersDlg picker(Context(), &m_list);
    picker.m_memberCount = 30;
    std::copy(members.begin(), members.end(), picker.m_members.begin());
    OpenAndInspect(picker, [](ModalDialog& shown) {
        ExpectFitsWithoutHorizontalBar(ListOf(shown, editors::MemberPicker::kCandidateList));
        ExpectFitsWithoutHorizontalBar(ListOf(shown, editors::MemberPicker::kMemberList));
    });
}

// Opens the group editor, presses Add and hands the picker to `inspect` before cancelling it.
void InspectPickerOf(framework::ModalDialogHook& dialogs, editors::GroupEditor& editor,
                     const std::function<void(ModalDialog& editor, ModalDialog& picker)>& inspect) {
    ModalDialog* shownEditor = nullptr;
    dialogs.QueueStep([&](ModalDialog& shown) {
        shownEditor = &shown;
        Click(shown, editors::GroupEditor::kAddButton);
        framework::PressCancel(shown);
    });
    dialogs.QueueStep([&](ModalDialog& picker) {
        inspect(*shownEditor, picker);
        framework::PressCancel(picker);
    });
    editor.DoModal();
}

TEST_F(DialogSizeTest, APickerIsNoWiderThanTheMainWindowAndItsGroupEditor) {
    UseLanguage("English");
    m_list.candidates = ManyMembers(5, "3");
    m_frame->resize(700, 500);
    m_frame->show();
    for (bool pcSide : {false, true}) {
        SCOPED_TRACE(pcSide ? "pc" : "mail");
        std::unique_ptr<editors::GroupEditor> editor;
        if (pcSide) {
            editor = std::make_unique<CPcGroupDlg>(Context(), &m_list);
        } else {
            editor = std::make_unique<CMailGroupDlg>(Context(), &m_list);
        }
        FillGroup(*editor, {});
        InspectPickerOf(m_dialogs, *editor, [&](ModalDialog& owner, ModalDialog& picker) {
            EXPECT_LE(picker.width(), owner.width());
            EXPECT_LE(picker.width(), m_frame->width());
            for (int id :
                 {editors::MemberPicker::kCandidateList, editors::MemberPicker::kMemberList}) {
                const framework::ListControl& list = ListOf(picker, id);
                EXPECT_TRUE(picker.rect().contains(list.geometry())) << id;
                EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0) << id;
            }
        });
    }
}

TEST_F(DialogSizeTest, APickerUnderWideOwnersOpensOnlyAsWideAsItsLists) {
    UseLanguage("English");
    m_list.candidates = ManyMembers(5);
    m_frame->resize(1800, 700);
    m_frame->show();
    CMailGroupDlg editor(Context(), &m_list);
    FillGroup(editor, {});
    editor.resize(1700, 600);
    InspectPickerOf(m_dialogs, editor, [&](ModalDialog& owner, ModalDialog& picker) {
        EXPECT_LT(picker.width(), owner.width() / 2);
        // The lists got the widths their columns were laid out for: the address column is not
        // squeezed below its designed width.
        const framework::ListControl& list = ListOf(picker, editors::MemberPicker::kCandidateList);
        EXPECT_GE(list.GetColumnWidth(1), list.GetColumnWidth(0));
    });
}

TEST_F(DialogSizeTest, AfterThePickerTheFocusIsOnTheMembersAndEnterOksTheGroup) {
    UseLanguage("English");
    m_list.candidates = ManyMembers(3);
    for (bool pickerOk : {true, false}) {
        SCOPED_TRACE(pickerOk ? "picker OK" : "picker cancelled");
        CMailGroupDlg editor(Context(), &m_list);
        FillGroup(editor, ManyMembers(1));
        int focusAfter = 0;
        bool openAfterEnter = true;
        m_dialogs.QueueStep([&](ModalDialog& shown) {
            Click(shown, editors::GroupEditor::kAddButton);
            focusAfter = shown.GetFocusedControlId();
            QTest::keyClick(shown.focusWidget(), Qt::Key_Return);
            openAfterEnter = shown.IsOpen();
            framework::PressCancel(shown);
        });
        m_dialogs.QueueStep([&](ModalDialog& picker) {
            if (pickerOk) {
                SelectNames(picker, editors::MemberPicker::kCandidateList, {"Member 101"});
                Click(picker, editors::MemberPicker::kAddButton);
                framework::PressOk(picker);
            } else {
                framework::PressCancel(picker);
            }
        });
        EXPECT_EQ(editor.DoModal(), IDOK);
        EXPECT_EQ(focusAfter, CMailGroupDlg::kMemberList);
        EXPECT_FALSE(openAfterEnter);
        // Two dialogs: the editor and one picker; Enter did not open another.
        EXPECT_EQ(m_dialogs.Shown().size(), pickerOk ? 2u : 4u);
        EXPECT_EQ(editor.m_memberCount, pickerOk ? 2 : 1);
    }
}

}  // namespace
}  // namespace editortest
