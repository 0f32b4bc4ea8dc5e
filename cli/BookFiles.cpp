#include "cli/BookFiles.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "book/CAddrConfigDoc.h"
#include "platform/TextFile.h"

namespace cli {

bool IsReadableInput(const std::string& path) {
    return platform::IsReadableFile(path);
}

std::vector<book::AddressEntry> LoadBook(CAddrConfigDoc& doc, const std::string& path, int side) {
    doc.ResetGroups();
    // The tool only reads its input and never makes the machine's shared book.
    doc.SetTouchesSharedFile(false);
    // Counting every line for all sides would size the array by junk lines too; the two sides'
    // entry lines are all ReadBook can store.
    const int count = side == book::SideAll ? doc.CountEntries(path, book::SideMail) +
                                                  doc.CountEntries(path, book::SidePc)
                                            : doc.CountEntries(path, side);
    std::vector<book::AddressEntry> entries(static_cast<std::size_t>(count > 0 ? count : 0));
    const int stored = doc.ReadBook(path, side, entries);
    entries.resize(static_cast<std::size_t>(stored > 0 ? stored : 0));
    return entries;
}

std::vector<std::int32_t> SharedGroupNumbers(const std::vector<book::AddressEntry>& entries) {
    std::set<std::int32_t> mail;
    std::set<std::int32_t> pc;
    for (const book::AddressEntry& entry : entries) {
        if (entry.kind == book::MailGroup) {
            mail.insert(entry.regNo);
        } else if (entry.kind == book::PcGroup) {
            pc.insert(entry.regNo);
        }
    }
    std::vector<std::int32_t> shared;
    std::set_intersection(mail.begin(), mail.end(), pc.begin(), pc.end(),
                          std::back_inserter(shared));
    return shared;
}

}  // namespace cli
