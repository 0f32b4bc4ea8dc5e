#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "editors/EditorSupport.h"
#include "framework/ModalDialog.h"

class AddressListQueries;
class QGridLayout;

namespace ui {
struct UiContext;
enum class EditorKind;
}  // namespace ui

namespace editors {

class GroupEditor;

// What an editor is opened for; the title and, in the mail editor, an empty number follow it.
enum class EditorMode {
    Edit = 0,
    New = 1,
};

// The fields of one destination as the list holds them, handed to an editor and back.
struct AddressFields {
    std::string name;
    std::string nameJa;  // the Japanese edition's second name
    std::string number;
    std::string address;
    std::string folder;  // PC destinations only
    std::string comment;
};

// What the destination editors share: the context and the list they ask, the members every one
// of them takes in and gives back, their opening texts and the checks of OK in their order
// (number, names, the editor's own fields, comment). Each editor adds its own controls and
// checks; the caller fills it, runs DoModal and reads it back only on IDOK.
class AddressEditor : public framework::ModalDialog {
public:
    // Controls every destination template has under the same id.
    static constexpr int kNameField = 1005;
    static constexpr int kNameJaField = 1006;
    static constexpr int kNumberField = 1028;
    static constexpr int kNameMarkLabel = 1004;
    static constexpr int kNameJaMarkLabel = 1007;

    // How one editor differs in what is shared.
    struct Template {
        int dialogId;
        int commentField;
        // The address field, 0 for a group; like the comment it gets room for free text.
        int addressField;
        std::uint32_t titleNew;
        std::uint32_t titleEdit;
        // The name-in-use report from the catalogue in every language.
        bool nameTakenFromCatalogue;
    };

    ~AddressEditor() override;

    // Out: 1 when OK found a field changed (which fields count is the editor's), else 0.
    std::int32_t m_modified = 0;
    // In.
    EditorMode m_mode = EditorMode::Edit;
    // In and out, bytes of the process code page. The number comes in as three-digit text, or
    // empty for a destination that has none yet.
    std::string m_number;
    std::string m_name;
    std::string m_comment;
    // The second display name; meaningful only in the Japanese edition.
    std::string m_nameJa;

    // The members as list fields, for the commands that work on every kind alike.
    virtual AddressFields Fields() const;
    virtual void SetFields(const AddressFields& fields);
    // The editor of a group, which also takes members; null for a destination's.
    virtual GroupEditor* AsGroupEditor() { return nullptr; }

protected:
    // `context` and `list` outlive the dialog; `list` answers whether a number or a name is
    // taken, and null finds nothing taken.
    AddressEditor(const ui::UiContext& context, const AddressListQueries* list,
                  const Template& layout, QWidget* parent);

    void OnOK() override;
    // The editor's own checks of OK, between the names and the comment; false when one refused.
    virtual bool CheckOwnFields() = 0;
    // Moves the fields into the members and sets m_modified.
    virtual void StoreChanges() = 0;

    // A label and its field on one row under the names.
    struct FieldRow {
        int label;
        int field;
    };
    // The dialog's grid: the display name (label `nameLabel`, its mark, the field), the second
    // name's mark and field under it, then `rows`, each field in the column that takes the width.
    // A field not registered yet gets a plain edit. The caller adds what follows from rowCount().
    QGridLayout* LayOutFieldRows(int nameLabel, std::initializer_list<FieldRow> rows);
    // After the layout is built: Tab runs through the controls in `screenOrder` (their order on
    // screen, the display name first, which also takes the focus when the dialog opens), then OK
    // and Cancel; outside the Japanese edition the second name and its mark are hidden and the
    // rows below move up.
    void ArrangeFields(std::initializer_list<int> screenOrder);
    // The title by m_mode and the catalogue's labels, the list font on the name and comment, and
    // every field as wide as its limit in its font (SizeFieldsForLimits).
    void SetOpeningTexts(std::initializer_list<CatalogueLabel> labels);
    // An error box of the message-box convention, then the focus to `focusId` unless it is 0.
    void RefuseEntry(std::uint32_t message, int focusId);
    // Whether the name, the comment and in the Japanese edition the second name changed; each
    // changed one is taken into its member.
    bool TakeSharedChanges();

    const ui::UiContext& m_context;
    const AddressListQueries* m_list;

private:
    // The second name and its mark (1006, 1007) shown in the Japanese edition only; the first
    // name's mark (1004) shows in every edition.
    void ShowSecondNameInJapaneseOnly();
    // Each edit field shows as many average characters as its byte limit, at least
    // kFreeTextMinChars for the address and the comment, which take what the dialog grows by; the
    // names and numbers keep their width beside their labels. Runs once the data exchange has set
    // the limits and the fonts are in.
    void SizeFieldsForLimits();
    bool CheckNumber();
    bool CheckNames();
    bool CheckComment();

    Template m_template;
};

// A fresh editor of the kind.
std::unique_ptr<AddressEditor> MakeAddressEditor(ui::EditorKind kind, const ui::UiContext& context,
                                                 const AddressListQueries* list, QWidget* parent);

}  // namespace editors
