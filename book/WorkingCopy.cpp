#include "book/WorkingCopy.h"

#include <string_view>

#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/SharedDataFile.h"
#include "platform/MultiByte.h"
#include "platform/TempFile.h"
#include "platform/TextFile.h"

namespace book {
namespace {

constexpr std::size_t kTagLength = 8;
constexpr std::string_view kMailTag = "[MAIL_AD";
constexpr std::string_view kPcTag = "[PC_ADDR";
// Lines are gathered and written in blocks of about this size.
constexpr std::size_t kWriteBlock = 64 * 1024;

bool UsesSharedFolder() {
    const int kind = GetOsKind();
    return kind == 1 || kind == 2;
}

bool WriteHeader(platform::TextFile& file, Edition edition) {
    const std::string text = HeaderText(edition);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        if (!file.WriteLine(rest.substr(0, end))) {
            return false;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    return true;
}

// A missing source becomes a book holding only the header. On the shared-folder systems the
// shared data file is made first, with its shared permissions, and the source is then only
// opened: a missing source elsewhere is not made.
bool CreateMissingSource(const std::string& path, Edition edition) {
    platform::TextFile file;
    if (UsesSharedFolder()) {
        if (!EnsureSharedDataFile("address.dat", platform::TextFile::Mode::ReadWriteExisting)) {
            return false;
        }
        if (!file.Open(path, platform::TextFile::Mode::ReadWriteExisting)) {
            return false;
        }
    } else if (!file.Open(path, platform::TextFile::Mode::CreateOrEmpty)) {
        return false;
    }
    const bool written = WriteHeader(file, edition);
    return file.Close() && written;
}

std::optional<std::string> CopyFolder() {
    if (UsesSharedFolder()) {
        return GetSharedProductFolder();
    }
    return platform::SystemTempFolder();
}

WorkingCopyResult Failed(std::string error) {
    WorkingCopyResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

WorkingCopyResult PrepareWorkingCopy(const std::string& sourcePath, int side, Edition edition) {
    if (!platform::IsReadableFile(sourcePath) && !CreateMissingSource(sourcePath, edition)) {
        return Failed("cannot create \"" + sourcePath + "\"");
    }
    // The source is opened before the copy is made, so that an unreadable one leaves nothing.
    platform::TextFile source;
    if (!source.Open(sourcePath, platform::TextFile::Mode::Read)) {
        return Failed("cannot read \"" + sourcePath + "\"");
    }
    const std::optional<std::string> folder = CopyFolder();
    if (!folder) {
        return Failed("no shared folder is known for the working copies");
    }

    const bool mailSide = side == SideMail;
    const std::string_view leftOut = mailSide ? kPcTag : kMailTag;
    std::string error;
    std::optional<platform::TempFile> copy = platform::CreateTempFile(
        *folder, mailSide ? kMailCopyPrefix : kPcCopyPrefix, ".tmp", &error);
    if (!copy) {
        return Failed(error);
    }

    std::string block;
    std::string line;
    bool written = true;
    while (written && source.ReadLine(line)) {
        const std::string_view tag = std::string_view(line).substr(0, kTagLength);
        if (tag.empty() || platform::MbsICmp(tag, leftOut) == 0) {
            continue;
        }
        block += line;
        block += "\r\n";
        if (block.size() >= kWriteBlock) {
            written = copy->Write(block, &error);
            block.clear();
        }
    }
    if (written && source.HadReadError()) {
        error = "the data file could not be read to its end";
        written = false;
    }
    if (!written || !copy->Write(block, &error) || !copy->Close(&error)) {
        copy->Remove();
        return Failed(error);
    }
    WorkingCopyResult result;
    result.path = copy->Path();
    return result;
}

}  // namespace book
