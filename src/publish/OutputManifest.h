#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// The hidden file in a gallery's target folder that lists the files the create run
// wrote there, one path relative to the folder a line ("/" between names), below a
// first line that marks the file as ours. Only files it lists are ever replaced or
// removed by a later run, and only those the upload needs to send.
inline constexpr const char* OutputManifestName = ".picturon-manifest";
// Written beside the pages when the gallery knows its site address.
inline constexpr const char* SitemapFileName = "sitemap.xml";
// The stored photos of the gallery, for download, when it offers them.
inline constexpr const char* OriginalsArchiveName = "originals.zip";
inline constexpr std::string_view OutputManifestHeader = "Picturon output manifest 1";

// Whether relativePath is a name the gallery writes: index.html, index2.html,
// page[AB]<2-6>.html, page<1-6>/Image<1-12>.jpg, Image<k>_org.jpg and tn_Image<k>.jpg
// there, tn_blank.jpg, bgPic.jpg, Language1.jpg, Language2.jpg and the eight pieces in
// frame/; for modern pages Image<k>.webp and Image<k>_org.webp, gallery.css, gallery.js;
// originals.zip. Anything else (other names, "..", absolute paths, folders) is not.
bool IsGalleryOutputName(std::string_view relativePath);

// The files the manifest of folder lists, each once, in the order written; lines that
// are not gallery output names are left out, so a crafted manifest cannot name other
// files. No value when the folder holds no manifest (or a file of that name that is not
// one, or one too large to be ours).
std::optional<std::vector<std::string>> ReadOutputManifest(const std::filesystem::path& folder);

} // namespace picturon
