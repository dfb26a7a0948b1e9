#pragma once

#include "Bitmap.h"
#include "GallerySettings.h"
#include "GalleryStore.h"
#include "OrderedWork.h"
#include "OutputFolder.h"
#include "RunRecord.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace picturon {

// The flag pictures of the language switch, 27 x 17 pixels, by position (0 blank).
using FlagPicture = std::function<Bitmap(int position)>;

// Writes the JPEG files a page refers to, each only when this run has not written it
// yet, so the second language of a page and pages of one run share them while files
// of an earlier run are made anew.
class PictureExport {
public:
    PictureExport(GalleryStore& store, std::string galleryId, OutputFolder& output,
                  const GallerySettings& settings, FlagPicture flags);
    ~PictureExport();
    PictureExport(const PictureExport&) = delete;
    PictureExport& operator=(const PictureExport&) = delete;

    // The files a number's picture got in an earlier run are kept, not made again, when
    // record says the same recipe made them and they are in place as it wrote them. Told
    // before MakeAhead, with the numbers the run will ask for.
    void KeepFrom(RunRecord record, const std::vector<int>& numbers);
    // What made the files of each picture this run exported or kept, for the next run.
    const RunRecord& Record() const { return Record_; }
    // Notes the digests of the pictures this run read, so the next run can keep their
    // files without reading them; nothing is noted when the database changed meanwhile.
    void NoteDigests();

    // The numbers ExportSlot will be asked for first, in that order: their pictures are
    // made ahead on workers threads while this thread writes, and written in the same
    // order and with the same bytes as without. A number asked out of turn is made then.
    // Only this thread reads the database; at most workers pictures are decoded at once.
    void MakeAhead(const std::vector<int>& numbers, int workers);

    // The picture of number in slot of the page folder: the enlarged picture, the page
    // picture and the thumbnail. False when the number holds no picture; a row without
    // a stored picture is left out and listed in Problems().
    // Modern pages: the enlarged and the page picture are not padded, and each has a WebP
    // beside its JPEG; no thumbnail.
    bool ExportSlot(const std::string& pageFolder, int slot, int number);
    // The sizes of the page and the enlarged picture of a number this run exported.
    struct Sizes {
        int PageWidth = 0, PageHeight = 0, BigWidth = 0, BigHeight = 0;
    };
    std::optional<Sizes> SlotSizes(int number) const;
    void BlankThumbnail();
    void BackgroundPicture();
    void LanguageIcon(int language);

    int Quality() const { return Quality_; }
    int PicturesMade() const { return Made_; }
    // Pictures left out because their row holds no picture, one line each.
    const std::vector<std::string>& Problems() const { return Problems_; }

private:
    struct SlotSource {
        int Number = 0;
        std::string Pic;
        std::string Thumb;  // empty: made from Pic
        std::string Digest; // of the stored picture and thumbnail
    };
    struct SlotFiles {
        std::string Big, Page, Thumb;
        std::string BigWebp, PageWebp; // modern pages
        Sizes Size;
    };
    // The files asked for; safe on any thread: it reads nothing but its source and the
    // export's fixed sizes and colours.
    SlotFiles MakeSlotFiles(const SlotSource& source, bool pictures, bool thumb) const;
    // Planned numbers' rows are read and their pictures handed to the workers while
    // fewer are waiting than keep every worker busy.
    void FeedWorkers();
    struct Ahead {
        int Number = 0;
        bool Row = false;     // the number has a row
        bool Picture = false; // and the row a stored picture, handed to the workers
        std::string Digest;
    };
    // The colours drawn around a page picture and a thumbnail smaller than their box; the
    // recipe names the same ones the files are made with.
    Rgb PagePadding() const;
    Rgb ThumbPadding() const;
    // Everything that shapes the files of a picture with this digest.
    std::string Recipe(const std::string& pictureDigest) const;
    // The files of a slot, by kind: enlarged, page picture, then the thumbnail or the
    // two WebP files.
    std::vector<std::string> SlotFileNames(const std::string& pageFolder, int slot) const;
    // Keeps the earlier run's files of number in this slot; false when they do not fit.
    bool KeepSlot(const std::string& pageFolder, int slot, int number);
    void NoteMade(int number, const std::string& digest, const std::vector<std::string>& names,
                  const SlotFiles& files);
    // A stored picture read for this run; its digest is noted at the end unless it was.
    std::optional<GalleryStore::DigestedPicture> Read(int number);
    // The next planned number when it is number, taken from the plan.
    std::optional<Ahead> TakeAhead(int number);

    // Whether this run has the file already (written and not removed since).
    bool Has(const std::string& file) const;
    void Save(const TJPEGImage& picture, const std::string& file) const;

    GalleryStore& Store_;
    std::string GalleryId_;
    OutputFolder& Output_;
    const GallerySettings& Settings_;
    FlagPicture Flags_;
    int Quality_;
    int SmallWidth_, SmallHeight_, BigWidth_, BigHeight_;
    std::vector<std::string> Problems_;
    bool Modern_;
    std::map<int, bool> Occupied_; // numbers exported this run
    std::map<int, Sizes> Sizes_;
    int Made_ = 0;
    RunRecord Earlier_, Record_;
    std::int64_t ReadSince_;            // the database's change count before any reading
    std::map<int, std::string> ToNote_; // digests of pictures read, not noted yet
    std::set<int> Keepable_;            // numbers whose earlier files were found as recorded
    std::deque<int> Planned_;           // not handed to the workers yet
    std::deque<Ahead> Handed_;          // handed, in order
    std::unique_ptr<OrderedWork<SlotSource, SlotFiles>> Workers_;
};

} // namespace picturon
