#pragma once

#include <string>
#include <string_view>

#include "book/AddressEntry.h"
#include "editors/AddressListQueries.h"

// What the CSV import's confirmation asks of the main list and may do to it: the list's queries,
// and adding mail destinations as the operator confirms them. The view answers.
class ImportTarget : public AddressListQueries {
public:
    // Every row of the list, groups included.
    virtual int GetRowCount() const = 0;
    // The lowest registration number no row holds, or 0 when the side is full.
    virtual int FindFreeNumber() const = 0;
    // A new mail destination (name, number, address, comment; in the Japanese edition the second
    // name too); the row it is shown in.
    virtual int AddRecord(book::AddressEntry entry) = 0;
    // Japanese edition: a name not yet among the pairs' first names (selector 1) or second names
    // (selector 0).
    virtual std::string MakeUniquePairName(std::string_view base, int selector) = 0;
    virtual void Resort() = 0;
    virtual void SetDirty(bool dirty) = 0;
};
