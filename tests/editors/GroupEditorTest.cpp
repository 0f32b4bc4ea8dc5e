#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QTest>

#include "EditorTestSupport.h"
#include "GroupTestSupport.h"
#include "editors/GroupEditor.h"
#include "editors/MemberPicker.h"
#include "framework/ColumnWidth.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialogHook.h"

namespace editortest {
namespace {

using framework::IDCANCEL;
using framework::IDNO;
using framework::IDOK;
using framework::IDYES;
using framework::ModalDialog;

constexpr int kName = CMailGroupDlg::kNameField;
constexpr int kNumber = CMailGroupDlg::kNumberField;
constexpr int kComment = CMailGroupDlg::kCommentField;
constexpr int kAdd = CMailGroupDlg::kAddButton;
constexpr int kDelete = CMailGroupDlg::kDeleteButton;
constexpr int kMailList = CMailGroupDlg::kMemberList;
constexpr int kPcList = CPcGroupDlg::kMemberList;
constexpr int kLeft = editors::MemberPicker::kCandidateList;
constexpr int kRight = editors::MemberPicker::kMemberList;
constexpr int kMoveRight = editors::MemberPicker::kAddButton;
constexpr int kMoveLeft = editors::MemberPicker::kRemoveButton;

std::vector<book::GroupMember> MailMembers(const std::vector<std::string>& names) {
    std::vector<book::GroupMember> members;
    for (const std::string& name : names) {
        members.push_back(Member(name, name + "@example.com"));
    }
    return members;
}

void FillGroup(editors::GroupEditor& dialog, const std::vector<book::GroupMember>& members,
               editors::EditorMode mode = editors::EditorMode::Edit) {
    dialog.m_mode = mode;
    dialog.m_modified = 0;
    dialog.m_name = "Team";
    dialog.m_number = "004";
    dialog.m_comment = "Weekly";
    dialog.SetMembers(members);
}

std::vector<std::string> NamesOf(const editors::GroupEditor& dialog) {
    std::vector<std::string> names;
    for (const book::GroupMember& member : dialog.Members()) {
        names.push_back(member.name);
    }
    return names;
}

class GroupEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        UseLanguage("English");
    }

    // The picker's next run: `act` with the picker open, then OK.
    void QueuePicker(const std::function<void(ModalDialog&)>& act) {
        m_dialogs.QueueStep([act](ModalDialog& picker) {
            act(picker);
            if (picker.IsOpen()) {
                framework::PressOk(picker);
            }
        });
    }
};

TEST_F(GroupEditorTest, OpensWithTheSideTextsAndTheMembersSortedByName) {
    CMailGroupDlg mail(Context(), &m_list);
    FillGroup(mail, MailMembers({"carol", "Alice", "Bob"}), editors::EditorMode::New);
    OpenAndInspect(mail, [](ModalDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), Tagged("en", 205));
        EXPECT_EQ(shown.GetDlgItemString(CMailGroupDlg::kMembersLabel), Tagged("en", 304));
        EXPECT_EQ(shown.GetDlgItemString(kAdd), Tagged("en", 308));
        EXPECT_EQ(shown.GetDlgItemString(kDelete), Tagged("en", 309));
        EXPECT_EQ(shown.GetDlgItemText(kName), "Team");
        EXPECT_EQ(shown.GetDlgItemText(kNumber), "004");
        EXPECT_EQ(shown.GetDlgItemText(kComment), "Weekly");
        EXPECT_FALSE(shown.GetDlgItem(CMailGroupDlg::kNameJaField)->isVisibleTo(&shown));
        const framework::ListControl& list = ListOf(shown, kMailList);
        ASSERT_EQ(list.GetColumnCount(), 2);
        EXPECT_EQ(list.GetColumnTitle(0), Tagged("en", 400));
        EXPECT_EQ(list.GetColumnTitle(1), Tagged("en", 402));
        // The name at its designed width in the list's font, the address in what is left.
        EXPECT_EQ(list.GetColumnWidth(0),
                  framework::ColumnWidth(120, list.GetColumnTitle(0), list.font(), *list.header()));
        EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1), list.viewport()->width());
        EXPECT_EQ(RowsOf(shown, kMailList),
                  (std::vector<std::string>{"Alice|Alice@example.com", "Bob|Bob@example.com",
                                            "carol|carol@example.com"}));
    });

    CPcGroupDlg pc(Context(), &m_list);
    FillGroup(pc, {Member("Scans", "fileserver", "7")});
    OpenAndInspect(pc, [](ModalDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), Tagged("en", 208));
        EXPECT_EQ(shown.GetDlgItemString(CPcGroupDlg::kMembersLabel), Tagged("en", 305));
        EXPECT_EQ(shown.GetDlgItemString(CPcGroupDlg::kPasswordButton), Tagged("en", 310));
        const framework::ListControl& list = ListOf(shown, kPcList);
        ASSERT_EQ(list.GetColumnCount(), 3);
        EXPECT_EQ(list.GetColumnTitle(1), Tagged("en", 403));
        EXPECT_EQ(list.GetColumnTitle(2), Tagged("en", 405));
        EXPECT_EQ(list.GetColumnWidth(2),
                  framework::ColumnWidth(75, list.GetColumnTitle(2), list.font(), *list.header()));
        EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2),
                  list.viewport()->width());
        EXPECT_EQ(RowsOf(shown, kPcList), std::vector<std::string>{"Scans|fileserver|007"});
    });
}

// The controls Tab reaches, from the first one, by their ids.
std::vector<int> TabOrder(const ModalDialog& dialog, int first) {
    std::vector<int> ids;
    QWidget* start = dialog.GetDlgItem(first);
    QWidget* widget = start;
    do {
        const int id = dialog.ControlIdOf(widget);
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&dialog) && id != 0 &&
            (ids.empty() || ids.back() != id)) {
            ids.push_back(id);
        }
        widget = widget->nextInFocusChain();
    } while (widget != nullptr && widget != start);
    return ids;
}

TEST_F(GroupEditorTest, TabFollowsTheScreenFromTheName) {
    CPcGroupDlg pc(Context(), &m_list);
    FillGroup(pc, {});
    OpenAndInspect(pc, [](ModalDialog& shown) {
        EXPECT_EQ(TabOrder(shown, kName),
                  (std::vector<int>{kName, kNumber, kComment, kPcList, kAdd, kDelete,
                                    CPcGroupDlg::kPasswordButton, IDOK, IDCANCEL}));
    });
    UseLanguage("Japanese");
    CMailGroupDlg mail(Context(), &m_list);
    FillGroup(mail, {});
    OpenAndInspect(mail, [](ModalDialog& shown) {
        EXPECT_EQ(TabOrder(shown, kName),
                  (std::vector<int>{kName, CMailGroupDlg::kNameJaField, kNumber, kComment,
                                    kMailList, kAdd, kDelete, IDOK, IDCANCEL}));
    });
}

TEST_F(GroupEditorTest, TabInTheMemberPickerRunsFromTheCandidatesAcrossToTheMembers) {
    for (const char* language : {"English", "Japanese"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        CAddFoldersDlg picker(Context(), &m_list);
        OpenAndInspect(picker, [](ModalDialog& shown) {
            EXPECT_EQ(TabOrder(shown, kLeft),
                      (std::vector<int>{kLeft, kMoveRight, kMoveLeft, kRight, IDOK, IDCANCEL}));
        });
    }
}

TEST_F(GroupEditorTest, TraditionalChineseKeepsTheResourceTextsAndShowsBuiltInOnes) {
    UseLanguage("TChinese");
    CMailGroupDlg dialog(Context(), &m_list);
    FillGroup(dialog, MailMembers({"Alice"}));
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), m_resources.DialogTitle(CMailGroupDlg::kDialogId));
        const framework::ListControl& list = ListOf(shown, kMailList);
        EXPECT_EQ(list.GetColumnTitle(0), QString::fromUtf8("名稱"));
        EXPECT_EQ(list.GetColumnTitle(1), QString::fromUtf8("電子郵件地址"));
        framework::MessageBoxHook boxes;
        boxes.QueueAnswer(IDOK);
        Click(shown, kDelete);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, QString::fromUtf8("未選成員。"));
        EXPECT_EQ(boxes.Shown()[0].caption, QStringLiteral("Address Book"));
        framework::PressCancel(shown);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(GroupEditorTest, ModifiedIsSetOnlyWhenSomethingOfTheGroupChanged) {
    const ModifiedCase cases[] = {
        {"nothing typed", {}, 0},
        {"own number typed short", {{kNumber, "4"}}, 0},
        {"new number", {{kNumber, "5"}}, 1},
        {"name in other letter case", {{kName, "TEAM"}}, 1},
        {"comment", {{kComment, "Daily"}}, 1},
    };
    const auto fill = [](editors::GroupEditor& dialog) {
        FillGroup(dialog, MailMembers({"Alice", "Bob"}));
    };
    for (const ModifiedCase& c : cases) {
        SCOPED_TRACE(c.label);
        CMailGroupDlg dialog(Context(), &m_list);
        fill(dialog);
        const OkOutcome out = PressOkWith(dialog, c.fields);
        EXPECT_EQ(out.result, IDOK);
        EXPECT_EQ(dialog.m_modified, c.modified);
        EXPECT_EQ(NamesOf(dialog), (std::vector<std::string>{"Alice", "Bob"}));
    }

    // A change of letter case alone is the group's own name: no lookup, and it is kept.
    m_list.names = {"TEAM"};
    CMailGroupDlg dialog(Context(), &m_list);
    fill(dialog);
    EXPECT_EQ(PressOkWith(dialog, {{kName, "TEAM"}}).result, IDOK);
    EXPECT_EQ(dialog.m_name, "TEAM");

    // Members stored out of order come back in the list's order, which is a change of the group.
    CMailGroupDlg unsorted(Context(), &m_list);
    FillGroup(unsorted, MailMembers({"Bob", "Alice"}));
    EXPECT_EQ(PressOkWith(unsorted, {}).result, IDOK);
    EXPECT_EQ(NamesOf(unsorted), (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(unsorted.m_modified, 1);
}

TEST_F(GroupEditorTest, DeleteAsksFirstAndAnEmptyGroupIsRefused) {
    for (const bool pc : {false, true}) {
        SCOPED_TRACE(pc ? "PC group" : "mail group");
        std::unique_ptr<editors::GroupEditor> dialog;
        if (pc) {
            dialog = std::make_unique<CPcGroupDlg>(Context(), &m_list);
        } else {
            dialog = std::make_unique<CMailGroupDlg>(Context(), &m_list);
        }
        const int list = pc ? kPcList : kMailList;
        FillGroup(*dialog, MailMembers({"Alice", "Bob"}));
        m_dialogs.QueueStep([&](ModalDialog& shown) {
            framework::MessageBoxHook boxes;
            // Nothing selected.
            boxes.QueueAnswer(IDOK);
            Click(shown, kDelete);
            // No keeps the rows and puts the focus on the list.
            SelectNames(shown, list, {"Bob"});
            boxes.QueueAnswer(IDNO);
            Click(shown, kDelete);
            EXPECT_EQ(RowsOf(shown, list).size(), 2u);
            EXPECT_EQ(shown.GetFocusedControlId(), list);
            // Yes removes every selected row.
            SelectNames(shown, list, {"Alice", "Bob"});
            boxes.QueueAnswer(IDYES);
            Click(shown, kDelete);
            EXPECT_TRUE(RowsOf(shown, list).empty());
            boxes.QueueAnswer(IDOK);
            framework::PressOk(shown);
            EXPECT_TRUE(shown.IsOpen());
            guitest::ExpectNoHookProblems(boxes);
            ASSERT_EQ(boxes.Shown().size(), 4u);
            EXPECT_EQ(MessageNumberOf(boxes.Shown()[0].text), 1003);
            EXPECT_EQ(boxes.Shown()[0].caption, Tagged("en", 215));
            EXPECT_EQ(boxes.Shown()[0].flags, framework::MB_OK);
            EXPECT_EQ(MessageNumberOf(boxes.Shown()[1].text), 1000);
            EXPECT_EQ(boxes.Shown()[1].caption, Tagged("en", 215));
            EXPECT_EQ(boxes.Shown()[1].flags, framework::MB_YESNO);
            EXPECT_EQ(MessageNumberOf(boxes.Shown()[3].text), pc ? 1010 : 1011);
            EXPECT_EQ(boxes.Shown()[3].caption, Tagged("en", 214));
            framework::PressCancel(shown);
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_EQ(dialog->m_memberCount, 2);
    }
}

TEST_F(GroupEditorTest, AddedMembersComeBackSortedWithoutThoseAlreadyIn) {
    m_list.candidates = MailMembers({"Alice", "Dave", "carol", "Bob"});
    CMailGroupDlg dialog(Context(), &m_list);
    FillGroup(dialog, MailMembers({"Alice"}));
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        Click(shown, kAdd);
        EXPECT_EQ(RowsOf(shown, kMailList),
                  (std::vector<std::string>{"Alice|Alice@example.com", "Bob|Bob@example.com",
                                            "Dave|Dave@example.com"}));
        framework::PressOk(shown);
    });
    QueuePicker([](ModalDialog& picker) {
        EXPECT_EQ(picker.windowTitle(), Tagged("en", 210));
        // A member is no candidate.
        EXPECT_EQ(RowsOf(picker, kLeft),
                  (std::vector<std::string>{"Bob|Bob@example.com", "carol|carol@example.com",
                                            "Dave|Dave@example.com"}));
        EXPECT_EQ(RowsOf(picker, kRight), std::vector<std::string>{"Alice|Alice@example.com"});
        SelectNames(picker, kLeft, {"Dave", "Bob"});
        Click(picker, kMoveRight);
        EXPECT_EQ(RowsOf(picker, kLeft), std::vector<std::string>{"carol|carol@example.com"});
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(NamesOf(dialog), (std::vector<std::string>{"Alice", "Bob", "Dave"}));
    EXPECT_EQ(dialog.m_members[1].address, "Bob@example.com");
    EXPECT_EQ(dialog.m_modified, 1);
}

TEST_F(GroupEditorTest, PickerHoldsAtMostThirtyMembers) {
    std::vector<std::string> names;
    for (int i = 10; i < 41; ++i) {
        names.push_back("m" + std::to_string(i));
    }
    m_list.candidates = MailMembers(names);
    CAddMembersDlg picker(Context(), &m_list);
    const std::vector<book::GroupMember> first28 =
        MailMembers(std::vector<std::string>(names.begin(), names.begin() + 28));
    picker.m_memberCount = 28;
    std::copy(first28.begin(), first28.end(), picker.m_members.begin());
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        framework::MessageBoxHook boxes;
        ASSERT_EQ(RowsOf(shown, kLeft).size(), 3u);
        SelectNames(shown, kLeft, {"m38", "m39", "m40"});
        boxes.QueueAnswer(IDOK);
        Click(shown, kMoveRight);
        EXPECT_EQ(RowsOf(shown, kRight).size(), 28u);
        SelectNames(shown, kLeft, {"m38", "m39"});
        Click(shown, kMoveRight);
        EXPECT_EQ(RowsOf(shown, kRight).size(), 30u);
        SelectNames(shown, kLeft, {"m40"});
        boxes.QueueAnswer(IDOK);
        Click(shown, kMoveRight);
        EXPECT_EQ(RowsOf(shown, kRight).size(), 30u);
        guitest::ExpectNoHookProblems(boxes);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        for (const framework::ShownMessageBox& box : boxes.Shown()) {
            EXPECT_EQ(MessageNumberOf(box.text), 1002);
            EXPECT_EQ(box.caption, Tagged("en", 215));
        }
        framework::PressOk(shown);
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(picker.m_memberCount, 30);
    EXPECT_EQ(picker.m_members[29].name, "m39");
}

TEST_F(GroupEditorTest, PickerMovesBothWaysByTheListsOwnSearchAndRefusesNoMembers) {
    // Bob and BOB differ from the member bob only in letter case: they are that member to the
    // group, by the rule the groups themselves match members by.
    m_list.candidates = MailMembers({"Bob", "Carol", "BOB"});
    CAddMembersDlg picker(Context(), &m_list);
    picker.m_memberCount = 1;
    picker.m_members[0] = Member("bob", "bob@example.com");
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        EXPECT_FALSE(ButtonOf(shown, kMoveRight)->isEnabled());
        EXPECT_FALSE(ButtonOf(shown, kMoveLeft)->isEnabled());
        EXPECT_EQ(RowsOf(shown, kLeft), std::vector<std::string>{"Carol|Carol@example.com"});
        SelectNames(shown, kLeft, {"Carol"});
        EXPECT_TRUE(ButtonOf(shown, kMoveRight)->isEnabled());
        Click(shown, kMoveRight);
        EXPECT_TRUE(RowsOf(shown, kLeft).empty());
        EXPECT_EQ(RowsOf(shown, kRight),
                  (std::vector<std::string>{"bob|bob@example.com", "Carol|Carol@example.com"}));

        SelectNames(shown, kRight, {"bob", "Carol"});
        EXPECT_TRUE(ButtonOf(shown, kMoveLeft)->isEnabled());
        Click(shown, kMoveLeft);
        EXPECT_EQ(RowsOf(shown, kLeft),
                  (std::vector<std::string>{"bob|bob@example.com", "Carol|Carol@example.com"}));
        EXPECT_TRUE(RowsOf(shown, kRight).empty());
        EXPECT_FALSE(ButtonOf(shown, kMoveLeft)->isEnabled());

        framework::MessageBoxHook boxes;
        boxes.QueueAnswer(IDOK);
        framework::PressOk(shown);
        EXPECT_TRUE(shown.IsOpen());
        guitest::ExpectNoHookProblems(boxes);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(MessageNumberOf(boxes.Shown()[0].text), 1003);
        EXPECT_EQ(boxes.Shown()[0].caption, Tagged("en", 214));
        framework::PressCancel(shown);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(picker.m_memberCount, 1);
}

TEST_F(GroupEditorTest, TwinsInLetterCaseAloneBecomeOneMember) {
    // A book written before names were unique ignoring case may list both.
    m_list.candidates = MailMembers({"Bob", "BOB", "Carol"});
    CAddMembersDlg picker(Context(), &m_list);
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        // The list's own search would find Bob for BOB: both rows by place.
        framework::ListControl& left = ListOf(shown, kLeft);
        for (int row = 0; row < left.GetItemCount(); ++row) {
            if (left.GetItemText(row, 0) != "Carol") {
                left.SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
            }
        }
        ASSERT_EQ(left.GetSelectedCount(), 2);
        Click(shown, kMoveRight);
        EXPECT_EQ(RowsOf(shown, kLeft), std::vector<std::string>{"Carol|Carol@example.com"});
        EXPECT_EQ(RowsOf(shown, kRight).size(), 1u);
        framework::PressOk(shown);
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_EQ(picker.m_memberCount, 1);
}

TEST_F(GroupEditorTest, PcMembersKeepTheirFolderAsThreeDigits) {
    m_list.candidates = {Member("Print", "printhost", "012")};
    CPcGroupDlg dialog(Context(), &m_list);
    FillGroup(dialog, {Member("Scans", "fileserver", "7")});
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        Click(shown, kAdd);
        framework::PressOk(shown);
    });
    QueuePicker([](ModalDialog& picker) {
        EXPECT_EQ(picker.windowTitle(), Tagged("en", 209));
        EXPECT_EQ(RowsOf(picker, kLeft), std::vector<std::string>{"Print|printhost|012"});
        EXPECT_EQ(RowsOf(picker, kRight), std::vector<std::string>{"Scans|fileserver|007"});
        SelectNames(picker, kLeft, {"Print"});
        Click(picker, kMoveRight);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.m_memberCount, 2);
    EXPECT_EQ(dialog.m_members[0], Member("Print", "printhost", "012"));
    EXPECT_EQ(dialog.m_members[1], Member("Scans", "fileserver", "007"));
}

TEST_F(GroupEditorTest, JapaneseEditionShowsSecondNamesAndKeysMembersByTheFirst) {
    UseLanguage("Japanese");
    m_list.pairs = {{"Alice", "AliceJ"}, {"Bob", "BobJ"}};
    // The view hands candidates with both names; the second is shown.
    m_list.candidates = {Member("Bob", "bob@example.com", "", "BobJ")};
    CMailGroupDlg dialog(Context(), &m_list);
    FillGroup(dialog, {Member("Alice", "alice@example.com", "", "AliceJ"),
                       Member("Gone", "gone@example.com", "", "GoneJ")});
    dialog.m_nameJa = "TeamJ";
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        EXPECT_TRUE(shown.GetDlgItem(CMailGroupDlg::kNameJaField)->isVisibleTo(&shown));
        EXPECT_EQ(RowsOf(shown, kMailList),
                  (std::vector<std::string>{"AliceJ|alice@example.com", "GoneJ|gone@example.com"}));
        Click(shown, kAdd);
        framework::PressOk(shown);
    });
    QueuePicker([](ModalDialog& picker) {
        EXPECT_EQ(RowsOf(picker, kRight),
                  (std::vector<std::string>{"AliceJ|alice@example.com", "GoneJ|gone@example.com"}));
        SelectNames(picker, kLeft, {"BobJ"});
        Click(picker, kMoveRight);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.m_memberCount, 3);
    EXPECT_EQ(dialog.m_members[0], Member("Alice", "alice@example.com", "", "AliceJ"));
    EXPECT_EQ(dialog.m_members[1], Member("Bob", "bob@example.com", "", "BobJ"));
    // A member whose destination is not listed keeps the first name it had.
    EXPECT_EQ(dialog.m_members[2], Member("Gone", "gone@example.com", "", "GoneJ"));
}

// The slot's own first name is the member's key: it is never looked up again by the second name
// the row shows, which two destinations may share (or, in a book without second names, every
// row shares as the empty text, the group itself included).
TEST_F(GroupEditorTest, JapaneseMembersKeepTheirFirstNamesWhenOnlyTheCommentChanges) {
    UseLanguage("Japanese");
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<book::GroupMember> members;
    } cases[] = {
        {"a second name two destinations share",
         {{"Alice", "Same"}, {"Bob", "Same"}, {"Team", "TeamJ"}},
         {Member("Alice", "alice@example.com", "", "Same"),
          Member("Bob", "bob@example.com", "", "Same")}},
        {"a book without second names",
         {{"Team", ""}, {"Alice", ""}, {"Bob", ""}},
         {Member("Alice", "alice@example.com"), Member("Bob", "bob@example.com")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.pairs = c.pairs;
        for (const bool viaPicker : {false, true}) {
            SCOPED_TRACE(viaPicker ? "members handed through the picker" : "members untouched");
            CMailGroupDlg dialog(Context(), &m_list);
            FillGroup(dialog, c.members);
            dialog.m_nameJa = "TeamJ";
            m_dialogs.QueueStep([&](ModalDialog& shown) {
                shown.SetDlgItemText(kComment, std::string_view("Monthly"));
                if (viaPicker) {
                    Click(shown, kAdd);
                }
                framework::PressOk(shown);
            });
            if (viaPicker) {
                QueuePicker([](ModalDialog&) {});
            }
            ASSERT_EQ(dialog.DoModal(), IDOK);
            EXPECT_EQ(dialog.m_comment, "Monthly");
            EXPECT_EQ(dialog.m_modified, 1);
            EXPECT_EQ(
                std::vector<book::GroupMember>(dialog.Members().begin(), dialog.Members().end()),
                c.members);
        }
    }
}

// A destination imported from CSV has no second name: the picker offers it by its first, and
// it comes back a member with its first name and no second one.
TEST_F(GroupEditorTest, JapaneseCandidatesWithoutASecondNameAreOfferedByTheirFirst) {
    UseLanguage("Japanese");
    m_list.pairs = {{"Carol", ""}, {"Bob", "BobJ"}};
    m_list.candidates = {Member("Carol", "carol@example.com"),
                         Member("Bob", "bob@example.com", "", "BobJ")};
    CAddMembersDlg picker(Context(), &m_list);
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        EXPECT_EQ(RowsOf(shown, kLeft),
                  (std::vector<std::string>{"BobJ|bob@example.com", "Carol|carol@example.com"}));
        SelectNames(shown, kLeft, {"Carol", "BobJ"});
        Click(shown, kMoveRight);
        framework::PressOk(shown);
    });
    ASSERT_EQ(picker.DoModal(), IDOK);
    ASSERT_EQ(picker.m_memberCount, 2);
    EXPECT_EQ(picker.m_members[0], Member("Bob", "bob@example.com", "", "BobJ"));
    EXPECT_EQ(picker.m_members[1], Member("Carol", "carol@example.com"));
}

// The row's middle in the list's viewport, where the operator clicks it.
QPoint RowPoint(const framework::ListControl& list, const std::string& name) {
    const int row = list.FindItemString(name);
    EXPECT_GE(row, 0) << name;
    return list.visualRect(list.model()->index(row, 0)).center();
}

TEST_F(GroupEditorTest, PickerMovesADoubleClickedRowAcrossAndTakesEnterAsOk) {
    m_list.candidates = MailMembers({"Bob", "Carol", "Dave"});
    CAddMembersDlg picker(Context(), &m_list);
    m_dialogs.QueueStep([&](ModalDialog& shown) {
        framework::ListControl& left = ListOf(shown, kLeft);
        framework::ListControl& right = ListOf(shown, kRight);
        QTest::mouseDClick(left.viewport(), Qt::LeftButton, {}, RowPoint(left, "Carol"));
        EXPECT_EQ(RowsOf(shown, kLeft),
                  (std::vector<std::string>{"Bob|Bob@example.com", "Dave|Dave@example.com"}));
        EXPECT_EQ(RowsOf(shown, kRight), std::vector<std::string>{"Carol|Carol@example.com"});
        QTest::mouseDClick(left.viewport(), Qt::LeftButton, {}, RowPoint(left, "Dave"));
        QTest::mouseDClick(right.viewport(), Qt::LeftButton, {}, RowPoint(right, "Carol"));
        EXPECT_EQ(RowsOf(shown, kRight), std::vector<std::string>{"Dave|Dave@example.com"});
        // Off the rows a double click moves nothing.
        QTest::mouseDClick(right.viewport(), Qt::LeftButton, {},
                           QPoint(4, right.viewport()->height() - 4));
        EXPECT_EQ(RowsOf(shown, kRight).size(), 1u);

        // Enter on a row of either list is the dialog's OK, not a move.
        SelectNames(shown, kLeft, {"Bob"});
        left.setFocus();
        QTest::keyClick(&left, Qt::Key_Return);
        EXPECT_FALSE(shown.IsOpen());
        EXPECT_EQ(RowsOf(shown, kLeft).size(), 2u);
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    ASSERT_EQ(picker.m_memberCount, 1);
    EXPECT_EQ(picker.m_members[0].name, "Dave");
}

}  // namespace
}  // namespace editortest
