#pragma once

#include "CommandLine.h"

#include <istream>
#include <ostream>

namespace picturon::cli {

struct Streams {
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    bool Terminal; // Err is a terminal: progress is drawn as a bar
};

// Runs the command; returns the exit status. Errors raise.
int RunCommand(const CommandLine& line, const Streams& io);

} // namespace picturon::cli
