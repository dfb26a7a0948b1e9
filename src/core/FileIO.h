#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace picturon {

// Whole-file reads and writes; failures raise EInOutError naming the file.
std::string ReadWholeFile(const std::filesystem::path& path);

// Writes into a temporary file beside path and renames it over path, so a failed
// write leaves the earlier content in place.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);
// The same with the temporary file named by the caller; it is never left behind by a failure.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        const std::filesystem::path& temporary);

} // namespace picturon
