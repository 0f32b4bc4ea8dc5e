#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/AddressListQueries.h"

// What the CSV import's confirmation asks of the main list and may do to it: the list's queries,
// and adding mail destinations as the operator confirms them. The view answers.
class ImportTarget : public AddressListQueries {
public:
    // Every row of the list, groups included.
    virtual int GetRowCount() const = 0;
    // The lowest registration number no row holds, or 0 when the side is full.
    virtual int FindFreeNumber() const = 0;
    // A new mail destination at `index`: texts name, number, address, comment. The Japanese
    // edition's form takes the second name first and the name apart.
    virtual int AddRow(int index, std::string_view marker,
                       const std::vector<std::string>& texts) = 0;
    virtual int AddRowJa(int index, std::string_view marker, const std::vector<std::string>& texts,
                         const std::string& name) = 0;
    // Japanese edition: a name not yet among the pairs' first names (selector 1) or second names
    // (selector 0).
    virtual std::string MakeUniquePairName(std::string_view base, int selector) = 0;
    virtual void Resort() = 0;
    virtual void SetDirty(bool dirty) = 0;
};
