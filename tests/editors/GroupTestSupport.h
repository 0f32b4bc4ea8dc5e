#pragma once

#include <string>
#include <vector>

#include <QPushButton>

#include "book/AddressEntry.h"
#include "framework/ListControl.h"
#include "framework/ModalDialog.h"

// Helpers of the group dialogs' tests: rows of a member list, selecting them, pressing buttons.
namespace editortest {

inline framework::ListControl& ListOf(const framework::ModalDialog& dialog, int id) {
    return *dynamic_cast<framework::ListControl*>(dialog.GetDlgItem(id));
}

// The rows of list `id`, their column texts joined with "|".
inline std::vector<std::string> RowsOf(const framework::ModalDialog& dialog, int id) {
    const framework::ListControl& list = ListOf(dialog, id);
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            text += (column > 0 ? "|" : "") + list.GetItemText(row, column);
        }
        rows.push_back(text);
    }
    return rows;
}

// Selects exactly the rows whose column 0 reads one of `names`.
inline void SelectNames(const framework::ModalDialog& dialog, int id,
                        const std::vector<std::string>& names) {
    framework::ListControl& list = ListOf(dialog, id);
    list.SetItemState(-1, 0, framework::LVIS_SELECTED);
    for (const std::string& name : names) {
        const int row = list.FindItemString(name);
        if (row >= 0) {
            list.SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
        }
    }
}

inline QPushButton* ButtonOf(const framework::ModalDialog& dialog, int id) {
    return dynamic_cast<QPushButton*>(dialog.GetDlgItem(id));
}

inline void Click(const framework::ModalDialog& dialog, int id) {
    ButtonOf(dialog, id)->click();
}

inline book::GroupMember Member(const std::string& name, const std::string& address,
                                const std::string& folder = std::string(),
                                const std::string& name2 = std::string()) {
    return {name, address, folder, name2};
}

}  // namespace editortest
