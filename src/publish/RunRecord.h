#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace picturon {

// The hidden file beside the output manifest that says what made each picture's files
// in the target folder: a digest of everything that shapes them (the picture's bytes,
// sizes, quality, style, colours drawn into them) and the size and digest of each file
// as it was written. A later run keeps a picture's files only when its recipe is the same
// and every file is still exactly as written. A record that is damaged, cut off or not
// ours reads as empty, so the run makes everything: never a wrong site.
inline constexpr const char* RunRecordName = ".picturon-record";

struct RecordedFile {
    std::string Path; // relative to the target folder, as in the manifest
    std::uint64_t Size = 0;
    std::string Digest;
};

struct RecordedPicture {
    std::string Recipe;
    int PageWidth = 0, PageHeight = 0, BigWidth = 0, BigHeight = 0;
    std::vector<RecordedFile> Files;
};

// By picture number; 0 is the download of the originals, its recipe the names and digests of
// the photos it holds.
using RunRecord = std::map<int, RecordedPicture>;

RunRecord ReadRunRecord(const std::filesystem::path& folder);
// Replaces the record whole. One that cannot be written is removed instead: the site is
// complete without it, and the next run makes every picture again.
void WriteRunRecord(const std::filesystem::path& folder, const RunRecord& record) noexcept;

// Whether every file of picture is in folder as recorded (a file of its own, not a link).
bool FilesAsRecorded(const std::filesystem::path& folder, const RecordedPicture& picture);

} // namespace picturon
