#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "book/AddressEntry.h"
#include "editors/AddressEditor.h"

class AddressListQueries;

namespace framework {
class ListControl;
}

namespace editors {

class MemberList;
class MemberPicker;

// What the mail and the PC group editors share: a destination's name, number and comment, and a
// list of up to 30 members chosen in a member picker and removed here. The members come back in
// the list's order, ascending by name, which is the order the caller stores them in.
class GroupEditor : public AddressEditor {
public:
    static constexpr int kCommentField = 1012;
    static constexpr int kNameLabel = 1002;
    static constexpr int kNumberLabel = 1022;
    static constexpr int kCommentLabel = 1008;
    static constexpr int kAddButton = 1018;
    static constexpr int kDeleteButton = 1019;

    // How one group editor differs.
    struct GroupTemplate {
        book::Side side;
        int dialogId;
        int memberList;
        int membersLabel;
        std::uint32_t membersLabelMessage;
        // The report of OK with no member left.
        std::uint32_t noMembersMessage;
        // Whether OK reads the list back into the slots even when Add was never pressed.
        bool alwaysReadsMembersBack;
    };

    ~GroupEditor() override;

    // In and out: slots 0 to m_memberCount - 1.
    std::int32_t m_memberCount = 0;
    std::array<book::GroupMember, book::kMaxMembers> m_members;

    GroupEditor* AsGroupEditor() override { return this; }
    std::span<const book::GroupMember> Members() const;
    void SetMembers(std::span<const book::GroupMember> members);
    // The group's password; a mail group has none.
    virtual std::string Password() const { return {}; }
    virtual void SetPassword(const std::string& /*password*/) {}

protected:
    GroupEditor(const ui::UiContext& context, const AddressListQueries* list,
                const GroupTemplate& layout, QWidget* parent);

    bool OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& dx) override;
    bool CheckOwnFields() override;
    void StoreChanges() override;

    // The picker of the side's members.
    virtual std::unique_ptr<MemberPicker> MakePicker() = 0;
    // A password changed since the dialog opened, moved into its member; true when it changed.
    virtual bool TakePasswordChange() { return false; }

    // Laid out in screen order, which is Tab order; `extra` (the password button) stands under
    // the member buttons.
    void BuildLayout(QWidget* extra);

private:
    void OnAdd();
    void OnDelete();
    void FillMemberList();
    // The rows into the slots, in the list's order.
    void ReadMembersBack();
    // Whether two slots are one member with the same texts, as far as this edition and side
    // keep them.
    bool SameMember(const book::GroupMember& a, const book::GroupMember& b) const;

    GroupTemplate m_layout;
    framework::ListControl* m_memberControl;
    std::unique_ptr<MemberList> m_memberRows;
    bool m_membersTouched = false;
    int m_openingMemberCount = 0;
    // Mirrors of the fields for the data exchange.
    std::string m_nameText;
    std::string m_nameJaText;
};

}  // namespace editors

// Dialog 131: a mail group.
class CMailGroupDlg : public editors::GroupEditor {
public:
    static constexpr int kDialogId = 131;
    static constexpr int kMemberList = 1016;
    static constexpr int kMembersLabel = 1003;

    CMailGroupDlg(const ui::UiContext& context, const AddressListQueries* list,
                  QWidget* parent = nullptr);
    ~CMailGroupDlg() override;

protected:
    std::unique_ptr<editors::MemberPicker> MakePicker() override;
};

// Dialog 140: a PC group, with a password of up to eight digits that the password dialog sets and
// that reaches m_password only on OK.
class CPcGroupDlg : public editors::GroupEditor {
public:
    static constexpr int kDialogId = 140;
    static constexpr int kMemberList = 1037;
    static constexpr int kMembersLabel = 1031;
    static constexpr int kPasswordButton = 1038;

    CPcGroupDlg(const ui::UiContext& context, const AddressListQueries* list,
                QWidget* parent = nullptr);
    ~CPcGroupDlg() override;

    // In and out; never shown.
    std::string m_password;

    std::string Password() const override { return m_password; }
    void SetPassword(const std::string& password) override { m_password = password; }

protected:
    bool OnInitDialog() override;
    std::unique_ptr<editors::MemberPicker> MakePicker() override;
    bool TakePasswordChange() override;

private:
    void OnChangePassword();

    std::string m_workingPassword;
};
