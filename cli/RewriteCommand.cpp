#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "book/CAddrConfigDoc.h"
#include "cli/BookFiles.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"

namespace cli {
namespace {

enum class Target { Existed, Created, Failed };

// The writer replaces only an existing file, so a missing target is made empty first.
Target PrepareTarget(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return Target::Created;
    }
    if (errno == EEXIST) {
        return Target::Existed;
    }
    error = std::strerror(errno);
    return Target::Failed;
}

}  // namespace

int RunRewrite(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {}, parsed, error)) {
        return context.UsageError("rewrite: " + error);
    }
    if (parsed.positional.size() != 2) {
        return context.UsageError("rewrite needs IN and OUT");
    }
    const std::string& in = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    if (!IsReadableInput(in)) {
        return context.UsageError(CannotReadText(in));
    }

    CAddrConfigDoc doc(book::EditionOf(context.options.languageId));
    doc.SetMessageCallback([&context](const std::string& text) { context.err << text << '\n'; });
    const std::vector<book::AddressEntry> entries = LoadBook(doc, in, book::SideAll);
    if (const auto shared = SharedGroupNumbers(entries); !shared.empty()) {
        return context.Failure("a mail group and a PC group share number " +
                               std::to_string(shared.front()) +
                               "; rewriting would merge their members");
    }

    const Target target = PrepareTarget(out, error);
    if (target == Target::Failed) {
        return context.Failure("cannot create \"" + out + "\": " + error);
    }
    if (!doc.WriteBook(out, entries)) {
        if (target == Target::Created) {
            ::unlink(out.c_str());
        }
        return context.Failure(CannotWriteText(out));
    }
    return kExitOk;
}

}  // namespace cli
