#include <optional>
#include <ostream>

#include "book/WorkingCopy.h"
#include "cli/BookFiles.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "platform/AtomicFile.h"
#include "platform/FilePlace.h"

namespace cli {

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
        return context.UsageError(CannotReadText(in));
    }
    if (IsSameFile(in, mailOut) || IsSameFile(in, pcOut)) {
        return context.UsageError("split: an output names the input file");
    }
    if (IsSameName(mailOut, pcOut)) {
        return context.UsageError("split: MAILOUT and PCOUT name one file");
    }

    // Each copy is written straight into its output, unnamed until both are whole, so the
    // machine's shared folder is never needed nor written, a kill leaves nothing beside the
    // outputs, and a link at an output's name is replaced rather than written through; the input
    // is only read.
    std::optional<platform::PendingReplacement> outputs[2];
    const std::string* names[2] = {&mailOut, &pcOut};
    for (int i = 0; i < 2; ++i) {
        const std::optional<platform::FilePlace> place =
            platform::FilePlace::OfName(*names[i], &error);
        if (place) {
            outputs[i] = platform::PendingReplacement::Begin(
                *place, platform::ReplaceMode::OwnerOnly, &error);
        }
        if (!outputs[i]) {
            return context.Failure("cannot write \"" + *names[i] + "\": " + error);
        }
    }
    const book::Edition edition = book::EditionOf(context.options.languageId);
    for (int i = 0; i < 2; ++i) {
        book::WorkingCopyOptions options;
        options.createMissing = false;
        options.into = &*outputs[i];
        const book::WorkingCopyResult made = book::PrepareWorkingCopy(
            in, i == 0 ? book::Side::Mail : book::Side::Pc, edition, options);
        if (!made.Ok()) {
            return context.Failure(made.error);
        }
    }
    // Both copies are whole before either target is touched.
    for (int i = 0; i < 2; ++i) {
        if (!outputs[i]->Commit(&error)) {
            return context.Failure("cannot write \"" + *names[i] + "\": " + error);
        }
    }
    return kExitOk;
}

}  // namespace cli
