#pragma once

#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "platform/FileIdentity.h"

namespace bench {

// A full book, made once: 100 entries on each side (half destinations, half groups), every one of
// the 100 groups with 30 members, written to a file in a private temp folder that the shared
// folders are pointed at as well. The book reads back exactly as it was made, or the program ends.
// The folder goes when the fixture does.
class BookFixture {
public:
    BookFixture();

    const std::vector<book::AddressEntry>& Entries() const { return m_entries; }
    const book::DataFile& File() const { return m_file; }
    // The groups of the book as it was made.
    const book::GroupTable& Groups() const { return m_groups; }
    // The bytes of the book file.
    const std::string& Bytes() const { return m_bytes; }
    int MemberLineCount() const { return m_memberLines; }

    const std::string& BookPath() const { return m_bookPath; }
    // The two working copies the editor makes of the book, as the program's split makes them,
    // with what was made: the editor reads them only while they are still these files.
    struct WorkingCopy {
        std::string path;
        book::Side side;
        platform::FileIdentity identity;
    };
    const std::vector<WorkingCopy>& WorkingCopies() const { return m_copies; }
    // A file of its own for each writer, made before the first write: the book writer replaces
    // only files that exist.
    std::string ScratchPath(const std::string& name) const;
    // A book of `count` mail destinations and nothing else, written once per count.
    std::string LargeBookPath(int count) const;

private:
    void AddMailSide();
    void AddPcSide();
    void CheckRoundTrip() const;
    void MakeWorkingCopies();

    ScratchFolder m_folder{"brevia-bench"};
    std::string m_bookPath;
    book::GroupTable m_groups{book::Edition::Japanese};
    book::DataFile m_file{m_groups};
    std::vector<book::AddressEntry> m_entries;
    std::string m_bytes;
    int m_memberLines = 0;
    std::vector<WorkingCopy> m_copies;
};

}  // namespace bench
