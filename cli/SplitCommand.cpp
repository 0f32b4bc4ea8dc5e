#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "book/CAddrConfigDoc.h"
#include "cli/BookFiles.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "cli/OutputFile.h"

namespace cli {
namespace {

bool ReadAll(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// A rename cannot cross file systems: the bytes are then written into a fresh file beside the
// target, owner-only like the copy itself, and renamed over it, so the target is never half made.
bool CopyOver(const std::string& from, const std::string& target, std::string& error) {
    std::string bytes;
    if (!ReadAll(from, bytes, error)) {
        return false;
    }
    if (!WriteOutputFile(target, bytes, ".brevia-split-", error)) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Moves the working copy onto `target`, replacing what is there. The copy is gone afterwards
// whether or not the move succeeded.
bool MoveCopy(const std::string& from, const std::string& target, std::string& error) {
    if (std::rename(from.c_str(), target.c_str()) == 0) {
        return true;
    }
    bool moved = false;
    if (errno == EXDEV) {
        moved = CopyOver(from, target, error);
    } else {
        error = std::strerror(errno);
    }
    if (!moved) {
        ::unlink(from.c_str());
    }
    return moved;
}

}  // namespace

int RunSplit(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {}, parsed, error)) {
        return context.UsageError("split: " + error);
    }
    if (parsed.positional.size() != 3) {
        return context.UsageError("split needs FILE, MAILOUT and PCOUT");
    }
    const std::string& in = parsed.positional[0];
    const std::string& mailOut = parsed.positional[1];
    const std::string& pcOut = parsed.positional[2];
    // Asked first: making a working copy of a missing file would create it.
    if (!IsReadableInput(in)) {
        return context.UsageError("cannot read \"" + in + "\"");
    }

    // Each copy is made beside its output, so the move is a rename and the machine's shared
    // folder is never needed nor written; the input is only read.
    CAddrConfigDoc doc(book::EditionOf(context.options.languageId));
    const auto besideOf = [](const std::string& out) {
        book::WorkingCopyOptions options;
        const std::string folder = std::filesystem::path(out).parent_path().string();
        options.folder = folder.empty() ? "." : folder;
        options.createMissing = false;
        return options;
    };
    const book::WorkingCopyResult mail =
        doc.PrepareWorkingCopy(in, book::SideMail, besideOf(mailOut));
    if (!mail.Ok()) {
        return context.Failure(mail.error);
    }
    const book::WorkingCopyResult pc = doc.PrepareWorkingCopy(in, book::SidePc, besideOf(pcOut));
    if (!pc.Ok()) {
        ::unlink(mail.path->c_str());
        return context.Failure(pc.error);
    }
    // Both copies exist before either target is touched.
    if (!MoveCopy(*mail.path, mailOut, error)) {
        ::unlink(pc.path->c_str());
        return context.Failure("cannot write \"" + mailOut + "\": " + error);
    }
    if (!MoveCopy(*pc.path, pcOut, error)) {
        return context.Failure("cannot write \"" + pcOut + "\": " + error);
    }
    return kExitOk;
}

}  // namespace cli
