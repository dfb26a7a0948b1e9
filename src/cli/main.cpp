// picturon-cli: Picturon's galleries from the command line.
#include "Commands.h"
#include "ProgramVersion.h"
#include "RasterMemory.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace picturon;
    // Unsyncing from C stdio lets the C++ streams buffer on their own.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        const cli::CommandLine line = cli::ParseCommandLine(args);
        // Help and version are answered before PrepareMemoryForPictures, and no command runs.
        if (line.Help) {
            std::cout << cli::HelpText(line.Command);
            return 0;
        }
        if (line.Version) {
            std::cout << "picturon-cli " << ProgramVersion << "\n";
            return 0;
        }
        PrepareMemoryForPictures();
        const int status =
            cli::RunCommand(line, {std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
        std::cout.flush();
        return status;
    } catch (const cli::UsageError& e) {
        std::cerr << "picturon-cli: " << e.what() << " (see picturon-cli --help)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "picturon-cli: " << e.what() << "\n";
        return 1;
    }
}
