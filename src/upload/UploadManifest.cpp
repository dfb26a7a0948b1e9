/*
 * Writes and reads the text that records the files uploaded: a header line, then one "hash size
 * path" line per file. The local record adds "site" and "base" lines. Parsing skips any line it
 * cannot read, and a text whose first line is not the header counts as no manifest.
 */
#include "UploadManifest.h"

#include "OutputManifest.h"

#include <charconv>

namespace picturon {

namespace {

constexpr std::string_view Header = "Picturon upload manifest 1";
constexpr std::string_view SiteKey = "site ", BaseKey = "base ";

// Exactly 64 lowercase hex digits; an uppercase digit fails.
bool IsHash(std::string_view text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Calls line for every line after the header; false when the text is no manifest.
template <typename Line> bool ForEachLine(std::string_view text, Line line) {
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view current = text.substr(start, end - start);
        // A trailing carriage return is dropped, so a header written with CRLF line ends still
        // matches.
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        if (first && current != Header)
            return false;
        if (!first)
            line(current);
        first = false;
        start = end + 1;
    }
    // Empty text is no manifest; a header with no lines after it is an empty one.
    return !first;
}

void AddEntry(std::string_view line, UploadManifest& files) {
    // "<hash> <size> <path>"
    const auto space = line.find(' ');
    const auto second = line.find(' ', space + 1);
    if (space == std::string_view::npos || second == std::string_view::npos ||
        !IsHash(line.substr(0, space)))
        return;
    std::uintmax_t size = 0;
    const auto sizeText = line.substr(space + 1, second - space - 1);
    // The whole size field must be digits: "12a" stops early and fails the end check below.
    const auto [end, error] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // The path is everything after the second space, so it may itself hold spaces.
    const std::string_view path = line.substr(second + 1);
    if (error != std::errc() || end != sizeText.data() + sizeText.size() ||
        !IsGalleryOutputName(path))
        return;
    // When a path appears twice, the later line wins.
    files[std::string(path)] = {size, std::string(line.substr(0, space))};
}

std::string Entries(const UploadManifest& files) {
    std::string text;
    for (const auto& [path, file] : files)
        text += file.Hash + " " + std::to_string(file.Size) + " " + path + "\n";
    return text;
}

} // namespace

std::string FormatUploadManifest(const UploadManifest& files) {
    return std::string(Header) + "\n" + Entries(files);
}

UploadManifest ParseUploadManifest(std::string_view text) {
    UploadManifest files;
    // Only a missing header returns false, and that happens on the first line, so nothing has been
    // added yet.
    if (!ForEachLine(text, [&](std::string_view line) { AddEntry(line, files); }))
        files.clear();
    return files;
}

std::string FormatLocalUploadRecord(const LocalUploadRecord& record) {
    return std::string(Header) + "\n" + std::string(SiteKey) + record.Site + "\n" +
           std::string(BaseKey) + record.Base + "\n" + Entries(record.Files);
}

std::optional<LocalUploadRecord> ParseLocalUploadRecord(std::string_view text) {
    LocalUploadRecord record;
    // Lines are tried as site, then base, then file entry; a repeated site or base line replaces
    // the earlier one.
    const bool ours = ForEachLine(text, [&](std::string_view line) {
        if (line.starts_with(SiteKey))
            record.Site = line.substr(SiteKey.size());
        else if (line.starts_with(BaseKey))
            record.Base = line.substr(BaseKey.size());
        else
            AddEntry(line, record.Files);
    });
    // Unlike ParseUploadManifest, a missing header yields no record at all, not an empty one.
    if (!ours)
        return std::nullopt;
    return record;
}

} // namespace picturon
