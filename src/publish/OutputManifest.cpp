/*
 * Decides which relative paths count as gallery output and reads the manifest that lists them.
 * IsGalleryOutputName accepts fixed names, the frame pieces, picture names in page folders and the
 * HTML names of pages 2 to 6; ReadOutputManifest accepts a file only when its first line is the
 * header and keeps each listed gallery name once.
 */
#include "OutputManifest.h"

#include "FileIO.h"
#include "Frames.h"
#include "SiteIcon.h"

#include <algorithm>
#include <set>

namespace picturon {

namespace fs = std::filesystem;

namespace {

// Larger than any manifest a run writes (a few hundred short lines), small enough to read.
constexpr std::uintmax_t LargestManifest = 1 << 20;

// "1" to "last" without leading zeros.
bool IsNumberUpTo(std::string_view text, int last) {
    // At most two digits and no leading zero: for last 12, "12" passes, while "0", "07", "13" and
    // "100" fail.
    if (text.empty() || text.size() > 2 || text.front() == '0')
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= last;
}

// Image<k>.jpg, Image<k>_org.jpg or tn_Image<k>.jpg, k from 1 to 12; the modern pages'
// Image<k>.webp and Image<k>_org.webp.
bool IsPagePicture(std::string_view name) {
    // "Image5_org.webp" (15 characters) gives slot "5_org", then "5"; "tn_Image12.jpg" leaves
    // "Image12.jpg" and slot "12". A thumbnail must be .jpg without "_org", and "Image.jpg" gives
    // an empty slot and fails.
    const bool thumbnail = name.starts_with("tn_");
    if (thumbnail)
        name.remove_prefix(3);
    const bool webp = !thumbnail && name.ends_with(".webp");
    if (!name.starts_with("Image") || !(name.ends_with(".jpg") || webp))
        return false;
    std::string_view slot = name.substr(5, name.size() - (webp ? 10 : 9));
    if (!thumbnail && slot.ends_with("_org"))
        slot.remove_suffix(4);
    return IsNumberUpTo(slot, 12);
}

} // namespace

// A slash at index 5 means a page folder with a one-digit number from 1 to 6; otherwise the name
// must be 11 characters like "pageA3.html", page 1 excluded because its pages are index.html and
// index2.html.
bool IsGalleryOutputName(std::string_view path) {
    if (path == "index.html" || path == "index2.html" || path == "tn_blank.jpg" ||
        path == "bgPic.jpg" || path == "Language1.jpg" || path == "Language2.jpg" ||
        path == "gallery.css" || path == "gallery.js" || path == SitemapFileName ||
        path == SiteIconName || path == OriginalsArchiveName)
        return true;
    if (path.starts_with("frame/"))
        return std::any_of(FramePieces.begin(), FramePieces.end(),
                           [&](const char* piece) { return path.substr(6) == piece; });
    if (!path.starts_with("page"))
        return false;
    if (path.size() > 5 && path[5] == '/') // page<P>/<picture>
        return IsNumberUpTo(path.substr(4, 1), 6) && IsPagePicture(path.substr(6));
    return path.size() == 11 && (path[4] == 'A' || path[4] == 'B') && path.ends_with(".html") &&
           IsNumberUpTo(path.substr(5, 1), 6) && path[5] != '1';
}

// A manifest with CRLF line ends still reads since the CR is dropped; empty or foreign lines fail
// the name test and are skipped, and an empty file never passes the header check.
std::optional<std::vector<std::string>> ReadOutputManifest(const fs::path& folder) {
    const fs::path file = folder / OutputManifestName;
    std::error_code error;
    // A link is never ours: appending to it would write wherever it points.
    if (!fs::is_regular_file(fs::symlink_status(file, error)) ||
        fs::file_size(file, error) > LargestManifest || error)
        return std::nullopt;
    const std::string text = ReadWholeFile(file);
    std::vector<std::string> files;
    std::set<std::string, std::less<>> seen;
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (first) {
            if (line != OutputManifestHeader)
                return std::nullopt;
            first = false;
        } else if (IsGalleryOutputName(line) && seen.emplace(line).second) {
            files.emplace_back(line);
        }
    }
    if (first)
        return std::nullopt;
    return files;
}

} // namespace picturon
