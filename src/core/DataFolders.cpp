/*
 * Works out where the program keeps its data from HOME and the XDG variables. The documents folder
 * is used when "Morbel/Picturon" already exists there, else the XDG data home. It also finds the
 * folders of the executable and of its resources. Lookups that find nothing fall back to fixed
 * paths under the home folder, and a missing HOME raises an error wherever the home folder is
 * needed.
 */
#include "DataFolders.h"

#include "Errors.h"

#include <cstdlib>
#include <fstream>

namespace picturon {

namespace fs = std::filesystem;

namespace {

const fs::path SubFolder = fs::path("Morbel") / "Picturon";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, which callers treat the same as one set to empty.
    return value ? value : "";
}

fs::path HomeFolder(const DataFolderEnvironment& env) {
    if (env.Home.empty())
        throw Error("The home folder is unknown: HOME is not set.");
    return env.Home;
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/..." or an absolute path.
std::optional<fs::path> DocumentsFromUserDirs(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // Only lines that begin exactly with the key count. A later matching line can still answer
        // when an earlier one held a value that is neither "$HOME..." nor absolute.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            return home / fs::path(value.substr(5)).relative_path();
        if (!value.empty() && value.front() == '/')
            return fs::path(value);
    }
    return std::nullopt;
}

} // namespace

DataFolderEnvironment DataFolderEnvironment::FromProcess() {
    std::string locale = Env("LC_ALL");
    if (locale.empty())
        locale = Env("LC_MESSAGES");
    if (locale.empty())
        locale = Env("LANG");
    return {Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME"), locale};
}

fs::path UserDocumentsFolder(const DataFolderEnvironment& env) {
    const fs::path home = HomeFolder(env);
    const fs::path config =
        env.XdgConfigHome.empty() ? home / ".config" : fs::path(env.XdgConfigHome);
    return DocumentsFromUserDirs(config / "user-dirs.dirs", home).value_or(home / "Documents");
}

fs::path CommonDocumentsFolder(const DataFolderEnvironment& env) {
    if (!env.XdgDataHome.empty())
        return env.XdgDataHome;
    return HomeFolder(env) / ".local" / "share";
}

DataFolders DataFolders::Choose(const DataFolderEnvironment& env) {
    const fs::path documents = UserDocumentsFolder(env);
    std::error_code error;
    // With the error code, a missing or unreadable folder does not throw; it counts as not there.
    if (fs::is_directory(documents / SubFolder, error))
        return {documents, documents / SubFolder};
    const fs::path common = CommonDocumentsFolder(env);
    fs::create_directories(common / SubFolder, error);
    return {common, common / SubFolder};
}

DataFolders DataFolders::At(const fs::path& dataFolder) {
    std::error_code error;
    fs::create_directories(dataFolder, error);
    return {dataFolder.parent_path(), dataFolder};
}

fs::path ProgramFolder() {
    std::error_code error;
    // "/proc/self/exe" names the running executable on Linux; when it cannot be read, the working
    // folder is used instead.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

fs::path ResourceFolder(const fs::path& programFolder) {
    std::error_code error;
    if (fs::is_directory(programFolder / "LScripts", error))
        return programFolder;
    return (programFolder / ".." / "share" / "picturon").lexically_normal();
}

} // namespace picturon
