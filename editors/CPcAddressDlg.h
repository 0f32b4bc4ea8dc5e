#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editors/AddressEditor.h"

class AddressListQueries;

// Dialog 133: one PC destination (a shared folder on a computer), new or edited: a PC address and
// a folder number in place of the mail address, no colour marks, a number field that is always
// checked, and a change mark that counts the number too.
class CPcAddressDlg : public editors::AddressEditor {
public:
    static constexpr int kDialogId = 133;

    // Controls of the template besides the shared ones.
    static constexpr int kPcAddressField = 1030;
    static constexpr int kFolderField = 1036;
    static constexpr int kCommentField = 1012;
    static constexpr int kNameLabel = 1032;
    static constexpr int kNumberLabel = 1034;
    static constexpr int kPcAddressLabel = 1031;
    static constexpr int kFolderLabel = 1035;
    static constexpr int kCommentLabel = 1033;

    static constexpr std::size_t kPcAddressMaxBytes = 32;
    static constexpr std::size_t kFolderMaxBytes = 3;

    CPcAddressDlg(const ui::UiContext& context, const AddressListQueries* list,
                  QWidget* parent = nullptr);
    ~CPcAddressDlg() override;

    std::string m_folderNumber;
    // A host name or a dotted IPv4 address.
    std::string m_pcAddress;

    editors::AddressFields Fields() const override;
    void SetFields(const editors::AddressFields& fields) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& dx) override;
    bool CheckOwnFields() override;
    void StoreChanges() override;

private:
    void BuildLayout();
    bool CheckPcAddress();
    bool CheckFolderNumber();
};
