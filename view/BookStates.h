#pragma once

#include <vector>

#include "book/AddressEntry.h"
#include "ui/SideModel.h"

// What a side of the book holds at one moment, as the undo stack keeps it: its records and the
// groups in use with their members in slot order and their passwords.
struct SideState {
    std::vector<ui::SideRecord> records;
    std::vector<book::GroupRecord> groups;

    bool operator==(const SideState&) const = default;
};

// Both working copies at one moment, for a step that replaces the whole book.
struct BookState {
    SideState mail;
    SideState pc;

    bool operator==(const BookState&) const = default;
};
