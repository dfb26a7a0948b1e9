#pragma once

#include "Errors.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace picturon::cli {

// The command line asks for something that does not exist or lacks something.
class UsageError : public Error {
public:
    using Error::Error;
};

struct CommandLine {
    std::string Command; // empty for the program's own help and version
    std::vector<std::string> Operands;
    std::map<std::string, std::string> Options; // "--at" -> "5"; "--json" -> ""
    std::optional<std::filesystem::path> DataFolder;
    bool Help = false;
    bool Version = false;

    bool Has(const std::string& option) const { return Options.count(option) > 0; }
};

// Reads the arguments after the program's name; raises UsageError for an unknown
// command or option, a missing option value or the wrong number of operands.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The help of a command, or of the whole program for an empty name.
std::string HelpText(const std::string& command);

} // namespace picturon::cli
