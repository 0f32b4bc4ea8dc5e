#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "book/AddressEntry.h"
#include "book/GroupTable.h"

namespace book {

inline constexpr const char* kHeaderLine = "// This is Halvorn Brevia Utility Data.";
inline constexpr const char* kHeaderLineJa = "// This is Halvorn Brevia Utility Data.(v103)";
inline constexpr const char* kVersionLine = "[VERSION]=103";

// The header lines a new data file of the edition starts with, each ended with CR LF.
std::string HeaderText(Edition edition);

// The data-file reader and writer over one group table. The format is described in
// docs/data-file.md. Nothing here shows a message except through the message callback.
class DataFile {
public:
    using MessageCallback = std::function<void(const std::string& text)>;

    // Reads and writes for the edition of the group table.
    explicit DataFile(GroupTable& groups) : m_groups(groups) {}

    void SetMessageCallback(MessageCallback callback) { m_message = std::move(callback); }

    // Number of entry lines of the side (1 mail, 2 PC, anything else every line); writes the
    // header into an empty file, which it creates when missing.
    int CountEntries(const std::string& path, int side) const;
    // Reads the side's entries (0 all) into `entries`, at most entries.size(), and every member
    // line into the group table. Returns the number of entries stored.
    int ReadBook(const std::string& path, int side, std::span<AddressEntry> entries) const;
    // Replaces the existing file at `path` with the entries and their groups' members. False, with
    // the old file left whole, when the file is missing, not writable or could not be replaced.
    bool WriteBook(const std::string& path, std::span<const AddressEntry> entries) const;
    // Appends the group's member lines to `out`; returns how many.
    int WriteGroupMembers(std::string& out, int kind, std::int32_t groupRegNo) const;

    // The complete text WriteBook writes.
    std::string FormatBook(std::span<const AddressEntry> entries) const;

private:
    GroupTable& m_groups;
    MessageCallback m_message;
};

}  // namespace book
