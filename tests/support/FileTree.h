#pragma once

#include "TempDir.h"

#include <filesystem>
#include <map>
#include <string>

// Every file below folder (hidden ones and links included, links not followed) by its
// path relative to folder, with its bytes: what a test compares before and after a run.
inline std::map<std::string, std::string> FileTree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_directory() && !entry.is_symlink())
            continue;
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        files[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string()
                                         : ReadFile(entry.path());
    }
    return files;
}

// Writes bytes as folder/relativePath, making the folders on the way.
inline void PlaceFile(const std::filesystem::path& folder, const std::string& relativePath,
                      const std::string& bytes) {
    std::filesystem::create_directories((folder / relativePath).parent_path());
    WriteFile(folder / relativePath, bytes);
}
