#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "book/AddressEntry.h"
#include "framework/ModalDialog.h"

class AddressListQueries;

namespace framework {
class ListControl;
}

namespace ui {
struct UiContext;
}  // namespace ui

namespace editors {

class MemberList;

// The dialog in which a group's members are chosen: the destinations of the main list that are
// not members yet on the left, the members on the right, and two buttons that move the selected
// rows across. At most 30 members. It hands the members back and changes nothing else.
class MemberPicker : public framework::ModalDialog {
public:
    static constexpr int kCandidateList = 1020;
    static constexpr int kMemberList = 1021;
    static constexpr int kAddButton = 1023;
    static constexpr int kRemoveButton = 1024;
    static constexpr int kCandidatesLabel = 1043;
    static constexpr int kMembersLabel = 1044;

    ~MemberPicker() override;

    // In and out: the members, slots 0 to m_memberCount - 1, whole: the first name (the key the
    // groups know a member by) and in the Japanese edition the second name, which is shown.
    std::int32_t m_memberCount = 0;
    std::array<book::GroupMember, book::kMaxMembers> m_members;

protected:
    MemberPicker(const ui::UiContext& context, const AddressListQueries* list, book::Side side,
                 int dialogId, std::uint32_t titleMessage, QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void FitToOwner();
    void FillCandidates();
    void OnMoveToMembers();
    void OnMoveToCandidates();
    void UpdateCandidateButtons();
    void UpdateMemberButtonsForFocus();
    void UpdateMemberButtons();

    const ui::UiContext& m_context;
    const AddressListQueries* m_list;
    std::uint32_t m_titleMessage;
    framework::ListControl* m_candidateControl;
    framework::ListControl* m_memberControl;
    std::unique_ptr<MemberList> m_candidateRows;
    std::unique_ptr<MemberList> m_memberRows;
};

}  // namespace editors

// Dialog 132: the members of a mail group.
class CAddMembersDlg : public editors::MemberPicker {
public:
    static constexpr int kDialogId = 132;
    CAddMembersDlg(const ui::UiContext& context, const AddressListQueries* list,
                   QWidget* parent = nullptr);
};

// Dialog 141: the members of a PC group, with their folder numbers.
class CAddFoldersDlg : public editors::MemberPicker {
public:
    static constexpr int kDialogId = 141;
    CAddFoldersDlg(const ui::UiContext& context, const AddressListQueries* list,
                   QWidget* parent = nullptr);
};
