#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/CliMain.h"
#include "cli/ExitCode.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    try {
        const int code = cli::RunTool(args, std::cout, std::cerr);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "brevia-book: cannot write the output\n";
            return cli::kExitFailed;
        }
        return code;
    } catch (const std::bad_alloc&) {
        std::cerr << "brevia-book: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "brevia-book: " << e.what() << '\n';
    }
    return cli::kExitFailed;
}
