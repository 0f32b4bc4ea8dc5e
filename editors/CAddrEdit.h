#pragma once

#include "framework/CodePageLineEdit.h"

// The editors' own field class. It adds no behaviour: the dialogs keep their address and name
// fields as objects of this class so that the colour marks can tell those fields from the others.
class CAddrEdit : public framework::CodePageLineEdit {
public:
    using CodePageLineEdit::CodePageLineEdit;
};
