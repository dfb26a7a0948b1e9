#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// Names of every entry of a folder (files and folders, hidden ones too) in the order
// the system lists them; empty when the folder cannot be read.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

// The file name without its folder and without the part from its last dot on.
std::string FileNameNoExt(std::string_view path);

} // namespace picturon
