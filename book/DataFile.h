#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "book/AddressEntry.h"
#include "book/BookText.h"
#include "book/GroupTable.h"
#include "platform/FileIdentity.h"
#include "platform/LineSource.h"
#include "platform/TextFile.h"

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

    // Whether every count and write first makes sure the shared data file exists, as the editor
    // does (on by default). The command-line tool turns it off: it never writes what it was not
    // asked to.
    void SetTouchesSharedFile(bool touches) { m_touchSharedFile = touches; }

    // Number of entry lines of the side, or without a side every line that is not ignored. The
    // file is only read; a missing or empty one counts 0.
    int CountEntries(const std::string& path, Side side) const { return Count(path, side); }
    int CountEntries(const std::string& path) const { return Count(path, std::nullopt); }
    int CountEntries(platform::LineSource& lines, Side side) const { return Count(lines, side); }
    int CountEntries(platform::LineSource& lines) const { return Count(lines, std::nullopt); }
    // Number of group member lines of either side, read as CountEntries reads.
    int CountMemberLines(const std::string& path) const;
    // Reads the side's entries (without a side, both sides' in file order) into `entries`, at
    // most entries.size(), and every member line into the group table. Returns the number of
    // entries stored.
    int ReadBook(const std::string& path, Side side, std::span<AddressEntry> entries) const {
        return Read(path, side, entries);
    }
    int ReadBook(const std::string& path, std::span<AddressEntry> entries) const {
        return Read(path, std::nullopt, entries);
    }
    int ReadBook(platform::LineSource& lines, Side side, std::span<AddressEntry> entries) const {
        return Read(lines, side, entries);
    }
    int ReadBook(platform::LineSource& lines, std::span<AddressEntry> entries) const {
        return Read(lines, std::nullopt, entries);
    }
    // The one pass: reads the file whole into `text` and its side's entries (no side: both
    // sides', in file order) and every member line into the groups of `text`, as ReadBook would
    // read them into an empty group table, without copying a field. The group table here is not
    // touched. False when the file cannot be read; `text` then holds no entries.
    bool ReadBookText(const std::string& path, std::optional<Side> side, BookText& text) const;

    // Every entry of the side, as many as the file holds, in one read: no count first.
    int ReadBook(const std::string& path, Side side, std::vector<AddressEntry>& entries) const;
    // Replaces the existing file at `path` with the entries and their groups' members. False, with
    // the old file left whole, when the file is missing, not writable or could not be replaced.
    bool WriteBook(const std::string& path, std::span<const AddressEntry> entries) const;
    // Appends the group's member lines to `out`; returns how many.
    int WriteGroupMembers(std::string& out, int kind, std::int32_t groupRegNo) const;

    // A working copy lies in a folder that others may write, so a name given here is from now on
    // only read and written while it is still this file: a link or another file put in its place
    // is never followed, and reading or writing it fails.
    void TrustWorkingCopy(const std::string& path, const platform::FileIdentity& identity);
    void ForgetWorkingCopy(const std::string& path) { m_copies.erase(path); }
    // Opens the file for reading, a working copy only while it is still the one made.
    bool OpenForReading(const std::string& path, platform::TextFile& file) const;
    // The same, reading the file whole.
    bool OpenForReading(const std::string& path, BookBytes& bytes) const;

    // The complete text WriteBook writes.
    std::string FormatBook(std::span<const AddressEntry> entries) const;
    // The same for a book read in one pass: its entries, and its groups' members.
    std::string FormatBook(const BookText& text) const;

private:
    // No side: both.
    int Count(const std::string& path, std::optional<Side> side) const;
    int Count(platform::LineSource& lines, std::optional<Side> side) const;
    int Read(const std::string& path, std::optional<Side> side,
             std::span<AddressEntry> entries) const;
    int Read(platform::LineSource& lines, std::optional<Side> side,
             std::span<AddressEntry> entries) const;
    int Read(const BookBytes& bytes, std::optional<Side> side,
             std::span<AddressEntry> entries) const;

    GroupTable& m_groups;
    MessageCallback m_message;
    bool m_touchSharedFile = true;
    // The working copies by name; a write replaces the file, and with it the identity.
    mutable std::map<std::string, platform::FileIdentity> m_copies;
};

}  // namespace book
