#pragma once

#include "GalleryStore.h"
#include "OutputFolder.h"
#include "RunRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace picturon {

// The download of a gallery's originals: one ZIP at the top of the site holding every
// stored photo of its pages as stored, named as its picture is on the site
// ("page2/Image5.jpg"). Read from the database one photo at a time and written as it is
// read. Made again only when the photos it holds or their names changed.
class OriginalsArchive {
public:
    struct Inputs {
        GalleryStore& Store;
        std::string GalleryId;
        int PageCount;
        OutputFolder& Output;
        // What made the archive in an earlier run (the record's entry 0), if any.
        const RecordedPicture* Earlier = nullptr;
        // Asked before each photo; throws to stop.
        std::function<void()> Step = {};
    };
    explicit OriginalsArchive(Inputs inputs) : In_(std::move(inputs)) {}

    // Writes the archive, or keeps the earlier one; returns its size in bytes. None when
    // the pages show no photo: nothing is offered then.
    std::optional<std::uint64_t> Make();
    // What made it, for the run record.
    const RecordedPicture& Record() const { return Record_; }
    bool Made() const { return Made_; }

    // The photo of number as the archive names it.
    static std::string EntryName(int number);

private:
    Inputs In_;
    RecordedPicture Record_;
    bool Made_ = false;
};

// The words of the link to the archive in a page's language, its size in plain words:
// "Download all photos (ZIP, 48 MB)".
std::string OriginalsLinkText(std::uint64_t size, std::string_view languageCode);

} // namespace picturon
