#pragma once

#include "GallerySettings.h"
#include "MegaIni.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace picturon {

// Where a new gallery's defaults come from.
struct NewGalleryPlaces {
    std::filesystem::path Resources;  // the program's resource folder (LScripts, Data)
    std::filesystem::path HomeFolder; // the user's home: the target folder goes below it
};

// A gallery name as the name of a folder: no "/", "\" or control characters, no leading
// dots or blanks, no name a file system reserves; "Gallery" when nothing is left.
std::string SafeFolderName(std::string_view name);

// The settings a gallery made by New starts with, ready to publish: language 1 is the
// program's language (the script in use), language 2 the other shipped script, each
// named in its own words with its flag and page words; the gallery's name as title;
// modern pages with big pictures; FTPS; a target folder of its own below the home.
GallerySettings NewGallerySettings(const std::string& name,
                                   const std::filesystem::path& programLanguage,
                                   const NewGalleryPlaces& places);

// Writes those settings into an empty settings document, as the settings dialog would.
void WriteNewGallerySettings(TMegaIni& ini, const std::string& name,
                             const std::filesystem::path& programLanguage,
                             const NewGalleryPlaces& places);

} // namespace picturon
