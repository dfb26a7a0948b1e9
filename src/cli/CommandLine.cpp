/*
 * Parses the program's arguments against one fixed table of commands, each with its operand
 * placeholders, allowed operand count and own options, and builds the help text from the same
 * table. ParseCommandLine walks the arguments once: the first plain word picks the command, later
 * plain words become operands, and each option is checked against that command's entry, so a
 * command's options are recognized only after the command word. The global options --help,
 * --version and --data-dir are accepted anywhere. HelpText prints either one command's usage and
 * options or the list of all commands.
 */
#include "CommandLine.h"

#include <algorithm>

namespace picturon::cli {

namespace {

// One option a command accepts; a non-null Value both names the placeholder shown in help and
// makes the parser take a value for the option.
struct OptionSpec {
    const char* Name;
    const char* Value; // nullptr for a switch
    const char* Help;
};

// Operands is the placeholder text used in usage lines and error messages; MinOperands and
// MaxOperands bound how many operands the parser accepts.
struct CommandSpec {
    const char* Name;
    const char* Operands;
    std::size_t MinOperands, MaxOperands;
    const char* Summary;
    std::vector<OptionSpec> Options;
};

// Stands for "no limit" as a MaxOperands, so add takes any number of files.
constexpr std::size_t Many = 1000000;
constexpr const char* JobsHelp = "decode pictures on N threads (default: one per core)";

// Built once on first call and kept for the program's life; the order of the entries is the order
// in which the program help lists the commands.
const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"list",
         "",
         0,
         0,
         "List the galleries: Id, name, pictures and pages.",
         {{"--json", nullptr, "print a JSON array"}}},
        {"new", "NAME", 1, 1, "Create an empty gallery, ready to publish, and print its Id.", {}},
        {"add",
         "GALLERY FILE...",
         2,
         Many,
         "Add pictures (JPEG, PNG, GIF, BMP, HEIC, AVIF) after the last one, titled by file name.",
         {{"--at", "N",
           "from picture number N (1-72) on: one file replaces the picture there, several go "
           "into the empty places"},
          {"--jobs", "N", JobsHelp}}},
        {"import",
         "FILE.gdf",
         1,
         1,
         "Import a gallery data file and print the new gallery's Id.",
         {{"--jobs", "N", JobsHelp}}},
        {"show",
         "GALLERY",
         1,
         1,
         "Print the gallery's settings and picture texts.",
         {{"--json", nullptr, "print a JSON object"}}},
        {"set",
         "GALLERY SECTION KEY VALUE",
         4,
         4,
         "Write one setting, e.g. Gallery \"Target directory\" /srv/www/trip.",
         {}},
        {"create",
         "GALLERY",
         1,
         1,
         "Write the gallery's pages and pictures to its target folder.",
         {{"--out", "DIR", "write to DIR instead of the gallery's target directory"},
          {"--force", nullptr,
           "write into a folder that holds files Picturon did not write, replacing only files "
           "of the gallery's own names"},
          {"--all", nullptr, "make every picture anew, also those an earlier run made"},
          {"--jobs", "N", JobsHelp}}},
        {"upload",
         "GALLERY",
         1,
         1,
         "Upload the created gallery (FTP, FTPS or SFTP as its FTP Protocol says): the files "
         "the server does not hold yet; print the transfer log.",
         {{"--password-stdin", nullptr, "read the FTP password from the first input line"},
          {"--accept-new", nullptr,
           "accept the server's certificate or new SSH host key and keep its fingerprint"},
          {"--all", nullptr, "send every file, also those the server holds already"},
          {"--dry-run", nullptr,
           "send nothing: connect, log in, check the server's certificate or host key and "
           "that the remote folder can be written, then list what would be sent and removed"}}},
        {"publish",
         "GALLERY",
         1,
         1,
         "Create the gallery, then upload what changed; the last line says how many pages and "
         "pictures were made and files sent.",
         {{"--all", nullptr, "make every picture anew and send every file"},
          {"--password-stdin", nullptr, "read the FTP password from the first input line"},
          {"--accept-new", nullptr,
           "accept the server's certificate or new SSH host key and keep its fingerprint"},
          {"--force", nullptr,
           "write into a folder that holds files Picturon did not write, replacing only files "
           "of the gallery's own names"},
          {"--jobs", "N", JobsHelp}}},
        {"rotate",
         "GALLERY NUM left|right",
         3,
         3,
         "Turn picture NUM (or all) by 90 degrees; a JPEG loses nothing, only its orientation "
         "changes.",
         {}},
        {"flip",
         "GALLERY NUM horizontal|vertical",
         3,
         3,
         "Mirror picture NUM (or all); a JPEG loses nothing, only its orientation changes.",
         {}},
        {"rename", "GALLERY NAME", 2, 2, "Rename a gallery.", {}},
        {"delete", "GALLERY", 1, 1, "Delete a gallery with its pictures and FTP password.", {}},
        {"backup", "", 0, 0, "Back up the gallery database (at most once a day).", {}},
        {"restore",
         "",
         0,
         0,
         "Put the last good backup in the place of a damaged gallery database; the damaged "
         "file is kept beside it.",
         {{"--force", nullptr,
           "restore also over a sound database, which is kept beside it likewise"}}},
    };
    // Returning a reference to the static table keeps the pointers FindCommand hands out valid
    // after it returns.
    return commands;
}

// Exact, case-sensitive match on the command name; nullptr when no entry matches.
const CommandSpec* FindCommand(const std::string& name) {
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const CommandSpec& c) { return name == c.Name; });
    return found == commands.end() ? nullptr : &*found;
}

} // namespace

// The loop uses an index rather than a range so that takeValue can consume the following argument
// and the loop then skips it.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    const CommandSpec* command = nullptr;
    // Set by "--": every later argument is then a command name or operand, even one starting with
    // '-'.
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A lone "-" or an empty argument counts as a word, not an option, so "-" can be given as
        // an operand.
        if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
            // The first word must name a command: "picturon-cli foo" is refused at once, before
            // any later argument is read.
            if (!command) {
                command = FindCommand(arg);
                if (!command)
                    throw UsageError("unknown command \"" + arg + "\"");
                line.Command = arg;
            } else {
                line.Operands.push_back(arg);
            }
            continue;
        }
        // "--" itself is consumed and stored nowhere.
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        std::optional<std::string> value;
        // Only long options split at '=': "--at=5" becomes "--at" with value "5", while "-h=x"
        // stays whole and is then unknown; "--json=" yields an empty value, which a switch refuses
        // below.
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != arg.npos) {
            value = arg.substr(equals + 1);
            arg.erase(equals);
        }
        // An inline value wins; otherwise the next argument is taken whatever it looks like, so
        // "--at --jobs" gives --at the value "--jobs".
        const auto takeValue = [&]() -> std::string {
            if (value)
                return *value;
            if (i + 1 >= args.size())
                throw UsageError(arg + " needs a value");
            return args[++i];
        };
        // These three are checked before the command's table, so they work before or after the
        // command word.
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
        } else if (arg == "--version") {
            line.Version = true;
        } else if (arg == "--data-dir") {
            line.DataFolder = takeValue();
        } else {
            const OptionSpec* option = nullptr;
            if (command)
                for (const auto& candidate : command->Options)
                    if (arg == candidate.Name)
                        option = &candidate;
            // Before the command word no command option is known, so "--json list" fails with
            // "unknown option --json".
            if (!option)
                throw UsageError("unknown option " + arg +
                                 (command ? " for " + line.Command : std::string()));
            // A repeated option overwrites the earlier one in the map; a switch is stored with an
            // empty value.
            if (option->Value)
                line.Options[arg] = takeValue();
            else if (value)
                throw UsageError(arg + " takes no value");
            else
                line.Options[arg] = "";
        }
    }
    // Help and version skip the command and operand checks, so "add --help" succeeds without a
    // gallery or files.
    if (line.Help || line.Version)
        return line;
    if (!command)
        throw UsageError("no command given");
    // For example, "add trip" has one operand, under add's minimum of 2, and gets "add needs
    // GALLERY FILE...".
    if (line.Operands.size() < command->MinOperands)
        throw UsageError(line.Command + " needs " + command->Operands);
    if (line.Operands.size() > command->MaxOperands)
        throw UsageError("too many operands for " + line.Command + ": " + line.Command + " " +
                         command->Operands);
    return line;
}

// A name that matches no command, the empty name included, gives the program's help.
std::string HelpText(const std::string& name) {
    const std::string general =
        "Options for every command:\n"
        "  --data-dir DIR   use DIR as the data folder (database, options, FTP log)\n"
        "  --help           show the help of the command\n";
    if (const CommandSpec* command = FindCommand(name)) {
        // Commands with no operands get no trailing blank, and "[OPTIONS]" appears only for a
        // command that has options.
        std::string text = "Usage: picturon-cli " + name +
                           (*command->Operands ? std::string(" ") + command->Operands : "") +
                           (command->Options.empty() ? "" : " [OPTIONS]") + "\n\n" +
                           command->Summary + "\n\n";
        if (!command->Options.empty()) {
            text += "Options:\n";
            for (const auto& option : command->Options)
                text += "  " + std::string(option.Name) +
                        (option.Value ? std::string(" ") + option.Value : "") + "   " +
                        option.Help + "\n";
            text += "\n";
        }
        return text + general;
    }
    std::string text = "Usage: picturon-cli COMMAND [OPTIONS] ...\n\n"
                       "Builds and publishes the galleries of Picturon's database.\n"
                       "GALLERY is a gallery's Id or its name.\n\nCommands:\n";
    for (const auto& command : Commands()) {
        std::string usage = std::string(command.Name) + " " + command.Operands;
        // Pads each usage to 32 characters so the summaries line up, while a longer usage still
        // keeps one blank: "list " becomes 32 wide, a 40-character usage becomes 41.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 32), ' ');
        text += "  " + usage + command.Summary + "\n";
    }
    // --version appears only in the program's help, after the options shared by every command.
    return text + "\n" + general + "  --version        print the program's version\n";
}

} // namespace picturon::cli
