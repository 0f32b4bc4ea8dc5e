#pragma once

#include <QString>

// Whole numbers in dialog controls, read the way the Windows GetDlgItemInt reads them.
namespace framework {

// Spaces may stand before and after; a '-' may lead when `isSigned`; everything between is decimal
// digits. An empty text, any other character or a value outside the range (int when signed,
// unsigned int otherwise) sets *ok to false and gives 0. An unsigned value above INT_MAX comes back
// as its int bit pattern, as the Windows UINT result does.
int ParseDlgItemInt(const QString& text, bool* ok, bool isSigned);

QString FormatDlgItemInt(int value, bool isSigned);

}  // namespace framework
