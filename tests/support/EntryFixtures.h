#pragma once

#include <cstdint>
#include <string>

#include "book/AddressEntry.h"

// Records as a fixture adds them to a side.
namespace testsupport {

inline book::AddressEntry MailEntry(std::string name, std::int32_t regNo, std::string address,
                                    std::string comment = {}, std::string name2 = {}) {
    book::AddressEntry entry;
    entry.kind = book::MailAddress;
    entry.regNo = regNo;
    entry.name = std::move(name);
    entry.address = std::move(address);
    entry.comment = std::move(comment);
    entry.name2 = std::move(name2);
    return entry;
}

inline book::AddressEntry PcEntry(std::string name, std::int32_t regNo, std::string address,
                                  std::uint16_t folderNo, std::string comment = {}) {
    book::AddressEntry entry;
    entry.kind = book::PcAddress;
    entry.regNo = regNo;
    entry.name = std::move(name);
    entry.address = std::move(address);
    entry.folderNo = folderNo;
    entry.comment = std::move(comment);
    return entry;
}

}  // namespace testsupport
