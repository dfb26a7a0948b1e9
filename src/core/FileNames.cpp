/*
 * Lists a folder's entry names and strips folder and extension from a path string.
 */
#include "FileNames.h"

namespace picturon {

std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // An error on opening or on any step ends the listing, returning the names read so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

std::string FileNameNoExt(std::string_view path) {
    // Only '/' separates folders here; for "a/b.tar.gz" the result is "b.tar".
    const auto slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

} // namespace picturon
