#pragma once

#include <span>

#include "book/AddressEntry.h"

class CAddrConfigDoc;

// What a side read from its working copy holds that the editor cannot keep. A side holds at most
// 100 entries; the group table holds one record of at most 30 members per group number, so groups
// that share a number are merged and members past the thirtieth, or of a group with no entry,
// are left out. Apply would store the side as the list and the table hold it.
struct LoadLosses {
    int entriesBeyondCap = 0;
    int sharedGroupNumbers = 0;
    int membersLeftOut = 0;

    bool Any() const {
        return entriesBeyondCap > 0 || sharedGroupNumbers > 0 || membersLeftOut > 0;
    }
};

// `entries` as ReadBook gave them, the document's table as ReadBook left it, and the member lines
// the working copy holds.
LoadLosses FindLoadLosses(std::span<const book::AddressEntry> entries,
                          const CAddrConfigDoc& document, int memberLines);
