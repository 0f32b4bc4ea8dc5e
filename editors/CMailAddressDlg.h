#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <QColor>

#include "editors/AddressEditor.h"

class AddressListQueries;
class CAddrEdit;

// Dialog 130: one e-mail destination, new or edited. It asks the list whether a number or a name
// is taken and never changes the book itself; a number read-only when an unnumbered destination is
// edited, colour marks on values handed in that break the rules, and the change mark leaves the
// number out.
class CMailAddressDlg : public editors::AddressEditor {
public:
    static constexpr int kDialogId = 130;

    // Controls of the template besides the shared ones.
    static constexpr int kMailField = 1010;
    static constexpr int kCommentField = 1017;
    static constexpr int kNameLabel = 1002;
    static constexpr int kNumberLabel = 1009;
    static constexpr int kMailLabel = 1003;
    static constexpr int kCommentLabel = 1014;

    static constexpr std::size_t kMailMaxBytes = 64;

    CMailAddressDlg(const ui::UiContext& context, const AddressListQueries* list,
                    QWidget* parent = nullptr);
    ~CMailAddressDlg() override;

    std::string m_mailAddress;

    // Colour marks for values handed in that break the rules, set when the dialog opens; typing
    // does not change them.
    std::int32_t m_nameState = 0;  // 0 normal, 1 too long, 2 forbidden characters
    std::int32_t m_mailState = 0;  // 0 normal, 2 not valid

    editors::AddressFields Fields() const override;
    void SetFields(const editors::AddressFields& fields) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& dx) override;
    bool CheckOwnFields() override;
    void StoreChanges() override;

    // The text colour an edit field is drawn in; an invalid colour keeps the default.
    QColor OnCtlColor(const QWidget* control) const;

private:
    void BuildLayout();
    void SetUpColorStates();

    CAddrEdit* m_nameJaEdit;
    CAddrEdit* m_mailEdit;
    CAddrEdit* m_nameEdit;
    // Mirrors of the fields for the data exchange.
    std::string m_nameText;
    std::string m_mailText;
    std::string m_commentText;
    std::string m_nameJaText;
};
