/*
 * Builds the ZIP of a gallery's original photos, one entry per picture under its page folder, or
 * keeps the earlier archive when nothing in it would change. Make first collects the picture
 * numbers in range that hold a picture, then compares a digest of their entry names and contents
 * with the recipe recorded for the earlier output. Only when that fails does it stream a new
 * archive and record its size and digest. OriginalsLinkText turns the size into the download
 * link's words in the page's language.
 */
#include "OriginalsArchive.h"

#include "ContentDigest.h"
#include "OutputManifest.h"
#include "PageLanguage.h"
#include "ZipArchive.h"

#include <cstdio>
#include <vector>

namespace picturon {

namespace {

// Raised whenever the same photos would give other bytes.
constexpr int ArchiveVersion = 1;

// "480 KB", "4.2 MB", "48 MB", "1.3 GB": decimal units, as file managers show them.
std::string SizeWords(std::uint64_t size, char decimalMark) {
    const auto decimal = [decimalMark](double value, const char* unit) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %s", value, unit);
        std::string words = text;
        words[words.find('.')] = decimalMark;
        return words;
    };
    // Below 1 MB the size rounds up to whole KB, at least 1: 480,000 bytes gives "480 KB", 0 gives
    // "1 KB".
    if (size < 1000 * 1000)
        return std::to_string(std::max<std::uint64_t>(1, (size + 999) / 1000)) + " KB";
    if (size < 10 * 1000 * 1000)
        return decimal(static_cast<double>(size) / 1e6, "MB");
    // From 10 MB the megabytes round to the nearest whole: 48,400,000 gives "48 MB".
    if (size < 1000 * 1000 * 1000)
        return std::to_string((size + 500 * 1000) / (1000 * 1000)) + " MB";
    return decimal(static_cast<double>(size) / 1e9, "GB");
}

} // namespace

// Twelve pictures per page: number 13 becomes "page2/Image1.jpg".
std::string OriginalsArchive::EntryName(int number) {
    return "page" + std::to_string((number - 1) / 12 + 1) + "/Image" +
           std::to_string((number - 1) % 12 + 1) + ".jpg";
}

std::optional<std::uint64_t> OriginalsArchive::Make() {
    std::vector<int> numbers;
    const auto states = In_.Store.PictureStates(In_.GalleryId);
    for (const auto& [number, state] : states)
        if (number >= 1 && number <= In_.PageCount * 12 && state.HasPicture)
            numbers.push_back(number);
    if (numbers.empty())
        return std::nullopt;

    // The earlier archive is kept when the same photos under the same names made it;
    // photos whose digest is not noted are read for it, one at a time.
    const RecordedPicture* earlier = In_.Earlier;
    // Reuse is tried only when the earlier record holds this archive as its single file.
    if (earlier && earlier->Files.size() == 1 && earlier->Files[0].Path == OriginalsArchiveName) {
        ContentDigest recipe;
        recipe.AddField(ArchiveVersion);
        for (const int number : numbers) {
            std::string digest;
            if (const auto& noted = states.at(number).Digest) {
                digest = *noted;
            } else if (const auto stored = In_.Store.PictureWithDigest(In_.GalleryId, number);
                       stored && !stored->Pic.empty()) {
                digest = stored->Digest;
            } else {
                // A picture without a digest or contents adds nothing to the recipe, as it would
                // add no entry when written.
                continue;
            }
            recipe.AddField(EntryName(number)).AddField(digest);
        }
        // The recipe must match, the files must still be on disk as recorded, and the folder must
        // agree to keep the archive.
        if (recipe.Hex() == earlier->Recipe && FilesAsRecorded(In_.Output.Target(), *earlier) &&
            In_.Output.Keep(OriginalsArchiveName)) {
            Record_ = *earlier;
            return earlier->Files[0].Size;
        }
    }

    ContentDigest recipe;
    recipe.AddField(ArchiveVersion);
    const OutputFolder::Streamed written =
        In_.Output.WriteStreamed(OriginalsArchiveName, [&](const OutputFolder::Writer& writer) {
            ZipArchive zip(writer);
            for (const int number : numbers) {
                if (In_.Step)
                    In_.Step();
                const auto stored = In_.Store.PictureWithDigest(In_.GalleryId, number);
                if (!stored || stored->Pic.empty())
                    continue; // gone or emptied since: the pages leave it out too
                zip.Add(EntryName(number), stored->Pic);
                recipe.AddField(EntryName(number)).AddField(stored->Digest);
            }
            zip.Finish();
        });
    Record_ = {recipe.Hex(), 0, 0, 0, 0, {{OriginalsArchiveName, written.Size, written.Digest}}};
    // Set only when new bytes were written, not when the earlier archive was kept.
    Made_ = true;
    return written.Size;
}

std::string OriginalsLinkText(std::uint64_t size, std::string_view languageCode) {
    const PageWords& words = WordsFor(languageCode);
    return std::string(words.Download) + " (ZIP, " + SizeWords(size, words.DecimalMark) + ")";
}

} // namespace picturon
