#pragma once

#include <QString>

namespace framework {

// A menu item's text as a name outside the menu (a printed document's, a tip's): without the
// accelerator after the tab, without the mnemonic, whether marked in the text ("&Mail") or added
// in parentheses as East Asian menus add it ("メールアドレス(&M)"), and with "&&" as one "&".
QString PlainMenuText(const QString& text);

}  // namespace framework
