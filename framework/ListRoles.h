#pragma once

#include <Qt>

// What a table shown by a ListControl answers beside its display texts, so that the list reads
// another owner's rows as it reads its own.
namespace framework {

enum ListRole : int {
    // The cell's bytes in the process code page, as a QByteArray.
    ListBytesRole = Qt::UserRole + 1,
    // The row's icon index (int); column 0 answers for the row.
    ListIconRole,
    // The row's 32-bit key (uint); column 0 answers for the row.
    ListKeyRole,
};

}  // namespace framework
