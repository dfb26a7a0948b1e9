/*
 * Reads and writes the run record, a text file in the output folder that lists, for each picture
 * number, the recipe, the sizes and each file's path, size and digest from the last run. It also
 * checks that recorded files are still on disk unchanged. The last line digests everything before
 * it, and a wrong header, a bad line or a mismatched digest makes the whole record read as empty.
 */
#include "RunRecord.h"

#include "ContentDigest.h"
#include "FileIO.h"
#include "OutputFolder.h"
#include "OutputManifest.h"

#include <charconv>
#include <fstream>

namespace picturon {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Header = "Picturon run record 1";
constexpr std::uintmax_t LargestRecord = 1 << 20; // 72 pictures take a few kilobytes

// Yields one more part than there are separators and keeps empty parts: "a", "", "b" for a line
// with two tabs in a row, and one empty part for an empty line.
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto end = line.find(separator, start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The whole text must be a number, so "12x" and "" both fail.
template <typename Number> bool Parse(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Exactly 32 lowercase hexadecimal characters; uppercase letters are rejected.
bool IsDigest(std::string_view text) {
    return text.size() == 32 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// number TAB recipe TAB page width TAB page height TAB big width TAB big height, then per
// file TAB path SPACE size SPACE digest.
std::string Line(int number, const RecordedPicture& picture) {
    std::string line = std::to_string(number) + '\t' + picture.Recipe;
    for (const int size :
         {picture.PageWidth, picture.PageHeight, picture.BigWidth, picture.BigHeight})
        line += '\t' + std::to_string(size);
    for (const auto& file : picture.Files)
        line += '\t' + file.Path + ' ' + std::to_string(file.Size) + ' ' + file.Digest;
    return line;
}

bool ParseLine(std::string_view line, RunRecord& record) {
    const auto fields = Split(line, '\t');
    int number = 0;
    RecordedPicture picture;
    // Needs at least one file field. Numbers outside 0 to 72, a repeated number, a recipe that is
    // not a digest, a negative size or a file name IsGalleryOutputName refuses reject the line,
    // and with it the whole record.
    if (fields.size() < 7 || !Parse(fields[0], number) || number < 0 || number > 72 ||
        !IsDigest(fields[1]) || record.contains(number))
        return false;
    picture.Recipe = std::string(fields[1]);
    int* sizes[] = {&picture.PageWidth, &picture.PageHeight, &picture.BigWidth, &picture.BigHeight};
    for (std::size_t i = 0; i < 4; ++i)
        if (!Parse(fields[2 + i], *sizes[i]) || *sizes[i] < 0)
            return false;
    for (std::size_t i = 6; i < fields.size(); ++i) {
        const auto parts = Split(fields[i], ' ');
        RecordedFile file;
        if (parts.size() != 3 || !IsGalleryOutputName(parts[0]) || !Parse(parts[1], file.Size) ||
            !IsDigest(parts[2]))
            return false;
        file.Path = std::string(parts[0]);
        file.Digest = std::string(parts[2]);
        picture.Files.push_back(std::move(file));
    }
    record[number] = std::move(picture);
    return true;
}

} // namespace

RunRecord ReadRunRecord(const fs::path& folder) {
    const fs::path file = folder / RunRecordName;
    std::error_code error;
    // symlink_status keeps a link from passing as the record, and the size limit is checked before
    // anything is read.
    if (!fs::is_regular_file(fs::symlink_status(file, error)) ||
        fs::file_size(file, error) > LargestRecord || error)
        return {};
    std::string text;
    try {
        text = ReadWholeFile(file);
    } catch (const std::exception&) {
        return {};
    }
    // The last line is the digest of all before it: a record cut off or changed by hand
    // is not trusted at all.
    if (text.size() < 34 || text.back() != '\n')
        return {};
    // Searching from size minus 2 skips the final newline. With no earlier newline, rfind gives
    // npos and adding 1 wraps to 0, which the check below rejects.
    const auto lastStart = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view body(text.data(), lastStart);
    const std::string_view check(text.data() + lastStart, text.size() - lastStart - 1);
    if (lastStart == 0 || DigestOf(body) != check)
        return {};
    // The body ends with a newline, which is dropped before splitting so no empty last line is
    // parsed.
    const auto lines = Split(body.substr(0, body.size() - 1), '\n');
    if (lines.empty() || lines[0] != Header)
        return {};
    RunRecord record;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!ParseLine(lines[i], record))
            return {};
    return record;
}

void WriteRunRecord(const fs::path& folder, const RunRecord& record) noexcept {
    const fs::path file = folder / RunRecordName;
    try {
        std::string text(Header);
        text += '\n';
        for (const auto& [number, picture] : record)
            text += Line(number, picture) + '\n';
        // The digest covers the header and every line with its newline, which is exactly the body
        // digested on reading.
        text += DigestOf(text) + '\n';
        WriteFileReplacing(file, text, OutputFolder::TemporaryFor(file));
    } catch (const std::exception&) {
        // The site is whole without it; the next run then makes every picture again.
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

// Each file must be a regular file, not a link, inside a real directory and of the recorded size
// before its contents are digested. The first mismatch ends the check, and a picture with no files
// passes.
bool FilesAsRecorded(const fs::path& folder, const RecordedPicture& picture) {
    for (const auto& recorded : picture.Files) {
        const fs::path file = folder / recorded.Path;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(file, error)) ||
            !fs::is_directory(fs::symlink_status(file.parent_path(), error)) ||
            fs::file_size(file, error) != recorded.Size || error)
            return false;
        // A buffer at a time: the originals' archive may be larger than memory.
        std::ifstream in(file, std::ios::binary);
        std::string buffer(1 << 20, '\0'); // a multiple of the digest's block
        ContentDigest digest;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            digest.Add(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        // The loop stops at end of file or on a read error, and only a stop at end of file counts.
        if (!in.eof() || digest.Hex() != recorded.Digest)
            return false;
    }
    return true;
}

} // namespace picturon
