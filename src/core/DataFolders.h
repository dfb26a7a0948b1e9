#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace picturon {

// The parts of the environment that decide where the program keeps its data, and in
// which language it first speaks.
struct DataFolderEnvironment {
    std::string Home;          // HOME
    std::string XdgConfigHome; // XDG_CONFIG_HOME
    std::string XdgDataHome;   // XDG_DATA_HOME
    std::string Locale = {};   // LC_ALL, else LC_MESSAGES, else LANG ("de_DE.UTF-8")

    static DataFolderEnvironment FromProcess();
};

// The user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents).
std::filesystem::path UserDocumentsFolder(const DataFolderEnvironment& env);
// The shared fallback: the XDG data home (XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path CommonDocumentsFolder(const DataFolderEnvironment& env);

class DataFolders {
public:
    // The documents folder holding "Morbel/Picturon" when it exists; otherwise the
    // shared fallback, where that folder is made (a failure shows later, when the
    // database cannot be opened).
    static DataFolders Choose(const DataFolderEnvironment& env);
    // A data folder given directly (scripts and tests); made when missing.
    static DataFolders At(const std::filesystem::path& dataFolder);

    const std::filesystem::path& DataRoot() const { return DataRoot_; }
    const std::filesystem::path& DataFolder() const { return DataFolder_; }
    std::filesystem::path DatabasePath() const { return DataFolder_ / "Picturon.db"; }
    std::filesystem::path BackupPath() const { return DataFolder_ / "Picturon.db.bak"; }
    std::filesystem::path OptionsPath() const { return DataFolder_ / "Picturon.ini"; }
    std::filesystem::path FtpLogPath() const { return DataFolder_ / "FTPLog.txt"; }

private:
    DataFolders(std::filesystem::path root, std::filesystem::path folder)
        : DataRoot_(std::move(root)), DataFolder_(std::move(folder)) {}

    std::filesystem::path DataRoot_;
    std::filesystem::path DataFolder_;
};

// The folder of the running executable.
std::filesystem::path ProgramFolder();

// Where "LScripts", "Help", "Texts", "Frames" and "Data" are: beside the executable
// when "LScripts" is there (build tree), else <exe>/../share/picturon (installed).
std::filesystem::path ResourceFolder(const std::filesystem::path& programFolder);

} // namespace picturon
