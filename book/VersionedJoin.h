#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace book {

// One line of a working copy and the line end it had ("\r\n", "\n" or none on a last line).
struct CopyLine {
    std::string text;
    std::string_view end = "\r\n";
};

// The joined book: the mail copy, then the PC copy's lines after its header. A `[VERSION]` line
// changes how the Japanese edition reads the lines after it, so the joined book holds one, right
// after the header, with the highest version of either copy; a line written at a lower version is
// converted to read there as it read in its own copy (an old line's second name is a copy of its
// name). Lines that need no change keep their bytes.
std::string JoinVersionedCopies(const std::vector<CopyLine>& mail,
                                const std::vector<std::string>& pc);

// A line written before second names existed, as a line of a version 103 book that reads the
// same. Lines other than entry and member lines come back unchanged.
std::string AddSecondName(std::string_view line);

}  // namespace book
