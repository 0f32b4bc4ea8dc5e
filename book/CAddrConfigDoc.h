#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "book/WorkingCopy.h"

// The one document of the program, owned by the application and handed to the view: it owns the
// group table of the side shown and hands each operation to the part that holds it. The list of
// destinations belongs to the view.
class CAddrConfigDoc {
public:
    // The book is read and written for the edition.
    explicit CAddrConfigDoc(book::Edition edition);
    ~CAddrConfigDoc();
    CAddrConfigDoc(const CAddrConfigDoc&) = delete;
    CAddrConfigDoc& operator=(const CAddrConfigDoc&) = delete;

    // Filled in by the view: take the list row with this registration number off the list.
    void SetDeleteRowCallback(book::GroupTable::DeleteRowCallback callback);
    // The writer's report of an entry kind it cannot write. The command-line tool prints it; the
    // editor leaves it unset, since its list only ever holds the four kinds it writes, and the
    // report is a maintainer's English text that no window of the editor could show.
    void SetMessageCallback(book::DataFile::MessageCallback callback);

    void ResetGroups() { m_groupTable.ResetGroups(); }
    bool AddGroupRecord(const book::GroupRecord& record) {
        return m_groupTable.AddGroupRecord(record);
    }
    bool AddGroupMember(std::int32_t groupRegNo, std::int32_t kind, const std::string& password,
                        const book::GroupMember& member) {
        return m_groupTable.AddGroupMember(groupRegNo, kind, password, member);
    }
    int GetGroupMembers(std::int32_t groupRegNo, int max, std::span<book::GroupMember> out) const {
        return m_groupTable.GetGroupMembers(groupRegNo, max, out);
    }
    bool GetGroupPassword(std::int32_t groupRegNo, std::string& password) const {
        return m_groupTable.GetGroupPassword(groupRegNo, password);
    }
    int GetGroupMemberCount(std::int32_t groupRegNo) const {
        return m_groupTable.GetGroupMemberCount(groupRegNo);
    }
    bool DeleteGroup(std::int32_t groupRegNo) { return m_groupTable.DeleteGroup(groupRegNo); }
    bool RemoveMemberEverywhere(const std::string& name) {
        return m_groupTable.RemoveMemberEverywhere(name);
    }
    bool UpdateMemberEverywhere(const std::string& oldName, std::int32_t groupRegNo,
                                std::int32_t kind, const std::string& password,
                                const book::GroupMember& member) {
        return m_groupTable.UpdateMemberEverywhere(oldName, groupRegNo, kind, password, member);
    }

    int CountEntries(const std::string& path, book::Side side) const {
        return m_dataFile.CountEntries(path, side);
    }
    int CountEntries(const std::string& path) const { return m_dataFile.CountEntries(path); }
    int CountMemberLines(const std::string& path) const {
        return m_dataFile.CountMemberLines(path);
    }
    int ReadBook(const std::string& path, book::Side side,
                 std::span<book::AddressEntry> entries) const {
        return m_dataFile.ReadBook(path, side, entries);
    }
    int ReadBook(const std::string& path, std::span<book::AddressEntry> entries) const {
        return m_dataFile.ReadBook(path, entries);
    }
    int ReadBook(const std::string& path, book::Side side,
                 std::vector<book::AddressEntry>& entries) const {
        return m_dataFile.ReadBook(path, side, entries);
    }
    bool WriteBook(const std::string& path, std::span<const book::AddressEntry> entries) const {
        return m_dataFile.WriteBook(path, entries);
    }
    // The complete text WriteBook writes.
    std::string FormatBook(std::span<const book::AddressEntry> entries) const {
        return m_dataFile.FormatBook(entries);
    }
    // Makes a working copy, which from now on is read and written only while it is the file made.
    book::WorkingCopyResult PrepareWorkingCopy(const std::string& sourcePath, book::Side side,
                                               const book::WorkingCopyOptions& options = {});
    void ForgetWorkingCopy(const std::string& path) { m_dataFile.ForgetWorkingCopy(path); }
    // WriteJoinedBook over the working copies made here.
    bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                         const platform::FilePlace& target, std::string* error = nullptr,
                         platform::FileIdentity* written = nullptr) const;
    // The joined book of the working copies made here, as WriteJoinedBook would write it.
    std::optional<std::string> JoinedBook(const std::string& mailPath, const std::string& pcPath,
                                          std::string* error = nullptr) const;
    void SetTouchesSharedFile(bool touches) { m_dataFile.SetTouchesSharedFile(touches); }

    const book::GroupTable& GroupTable() const { return m_groupTable; }

private:
    book::GroupTable m_groupTable;  // holds the edition
    book::DataFile m_dataFile{m_groupTable};
};
