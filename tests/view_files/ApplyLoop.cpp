// view_apply_loop MAIL_A PC_A MAIL_B PC_B TARGET
//
// Apply's write step, over and over, for the test that kills it at random moments: TARGET is
// replaced with the joined book B, then A, then B again, without end. Before the loop it writes A
// once and reports how long that took ("ready MICROSECONDS"), so that the test spreads its kills
// over whole writes; after each write it says "done N". Exits 3 when a write fails.
#include <chrono>
#include <cstdio>
#include <string>

#include "book/JoinedBook.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("usage: view_apply_loop MAIL_A PC_A MAIL_B PC_B TARGET\n", stderr);
        return 2;
    }
    const std::string target = argv[5];
    auto write = [&](bool bookB) {
        std::string error;
        if (!WriteJoinedBook(argv[bookB ? 3 : 1], argv[bookB ? 4 : 2], target, &error)) {
            std::fprintf(stderr, "view_apply_loop: %s\n", error.c_str());
            return false;
        }
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    if (!write(false)) {
        return 3;
    }
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("ready %lld\n", static_cast<long long>(took.count()));
    std::fflush(stdout);
    for (unsigned long long round = 1;; ++round) {
        if (!write(round % 2 == 1)) {
            return 3;
        }
        std::printf("done %llu\n", round);
        std::fflush(stdout);
    }
}
