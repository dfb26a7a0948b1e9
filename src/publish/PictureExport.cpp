/*
 * Turns stored gallery pictures into the JPEG files a page refers to, and for modern pages their
 * WebP twins, writing each through the output folder at most once per run. A slot is filled from
 * the first source that works: files an earlier run left that its record shows were made by the
 * same recipe, bytes a worker thread made ahead in plan order, or a picture read and made on this
 * thread. Each slot that is made whole or kept goes into the record for the next run, and the
 * digests of pictures read are handed back to the store at the end. KeepFrom comes before
 * MakeAhead, and the workers are only used while ExportSlot asks for planned numbers in plan
 * order.
 */
#include "PictureExport.h"

#include "ContentDigest.h"
#include "Fit.h"
#include "ImageError.h"
#include "PadToBox.h"
#include "ProgramVersion.h"
#include "SystemColors.h"
#include "WebpCodec.h"
#include "WholeNumber.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace picturon {

namespace fs = std::filesystem;

namespace {

constexpr int ThumbSize = 48;
const Rgb White{255, 255, 255};
// libwebp's method: 2 keeps publishing within reach of the JPEG-only pages, at files
// a few per cent larger than its default.
constexpr int WebpEffort = 2;

} // namespace

// Quality is clamped, so a setting of 0 gives 1 and 150 gives 100. Modern_ is set for style
// position 1, the Modern row of the style table. ReadSince_ takes the change count before any
// picture is read, so NoteDigests can tell whether the database changed meanwhile.
PictureExport::PictureExport(GalleryStore& store, std::string galleryId, OutputFolder& output,
                             const GallerySettings& settings, FlagPicture flags)
    : Store_(store), GalleryId_(std::move(galleryId)), Output_(output), Settings_(settings),
      Flags_(std::move(flags)),
      Quality_(std::clamp(WholeNumber(settings.OutputQuality, "Output quality"), 1, 100)),
      SmallWidth_(WholeNumber(settings.MaxSmallWidth, "Max small width")),
      SmallHeight_(WholeNumber(settings.MaxSmallHeight, "Max small height")),
      BigWidth_(WholeNumber(settings.MaxBigWidth, "Max big width")),
      BigHeight_(WholeNumber(settings.MaxBigHeight, "Max big height")),
      Modern_(settings.PageStyle == 1), ReadSince_(store.ChangeCount()) {}

// Both conditions must hold: the output folder lists the file for this run and it still exists on
// disk. An error from exists counts as absent.
bool PictureExport::Has(const std::string& file) const {
    std::error_code error;
    return Output_.WrittenThisRun(file) && fs::exists(Output_.Target() / file, error);
}

void PictureExport::Save(const TJPEGImage& picture, const std::string& file) const {
    Output_.Write(file, picture.WithQuality(Quality_).SaveToBytes());
}

PictureExport::~PictureExport() = default;

// With picture frame 0 the padding matches the page's centre colour; any other frame setting pads
// with white.
Rgb PictureExport::PagePadding() const {
    return Settings_.PictureFrame == 0 ? ResolveColor(Settings_.CenterColor) : White;
}

Rgb PictureExport::ThumbPadding() const {
    return ResolveColor(Settings_.LeftColor);
}

// Every value that shapes a slot's bytes goes into the digest. A changed quality, box size,
// padding colour, style or program version therefore gives a different recipe, and KeepFrom then
// makes the files again.
std::string PictureExport::Recipe(const std::string& pictureDigest) const {
    // Raised whenever the files made from the same inputs change.
    constexpr int FilesVersion = 3; // 3: embedded colour profiles converted to sRGB
    ContentDigest digest;
    digest.AddField(ProgramVersion).AddField(FilesVersion).AddField(Modern_ ? 1 : 0);
    for (const int value : {Quality_, SmallWidth_, SmallHeight_, BigWidth_, BigHeight_})
        digest.AddField(value);
    // Each colour is packed into one number; for example R 255, G 128, B 0 gives 0xFF8000.
    for (const Rgb& color : {PagePadding(), ThumbPadding()})
        digest.AddField((color.R << 16) | (color.G << 8) | color.B);
    return digest.AddField(pictureDigest).Hex();
}

// NoteMade pairs its byte list with this order and KeepSlot compares it with the record. For
// folder P and slot 3, a classic page gives P/Image3_org.jpg, P/Image3.jpg and P/tn_Image3.jpg.
std::vector<std::string> PictureExport::SlotFileNames(const std::string& pageFolder,
                                                      int slot) const {
    const std::string name = pageFolder + "/Image" + std::to_string(slot);
    if (Modern_)
        return {name + "_org.jpg", name + ".jpg", name + "_org.webp", name + ".webp"};
    return {name + "_org.jpg", name + ".jpg",
            pageFolder + "/tn_Image" + std::to_string(slot) + ".jpg"};
}

// A number becomes keepable only when the store still holds its picture with a known digest, the
// earlier record has an entry whose recipe equals the recipe that digest gets now, and every
// recorded file is on disk with its recorded size and digest. No picture bytes are read here. An
// empty record leaves every slot to be made.
void PictureExport::KeepFrom(RunRecord record, const std::vector<int>& numbers) {
    Earlier_ = std::move(record);
    if (Earlier_.empty())
        return;
    const auto states = Store_.PictureStates(GalleryId_);
    for (const int number : numbers) {
        const auto state = states.find(number);
        const auto earlier = Earlier_.find(number);
        if (state != states.end() && state->second.HasPicture && state->second.Digest &&
            earlier != Earlier_.end() && earlier->second.Recipe == Recipe(*state->second.Digest) &&
            FilesAsRecorded(Output_.Target(), earlier->second))
            Keepable_.insert(number);
    }
}

bool PictureExport::KeepSlot(const std::string& pageFolder, int slot, int number) {
    // Only called for numbers KeepFrom put in Keepable_, each of which has an entry in Earlier_.
    const RecordedPicture& earlier = Earlier_.at(number);
    const auto names = SlotFileNames(pageFolder, slot);
    // The recorded paths must equal this slot's names exactly; the same picture may have sat in
    // another slot or page folder last run.
    if (earlier.Files.size() != names.size())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (earlier.Files[i].Path != names[i])
            return false;
    for (const auto& name : names)
        if (!Output_.Keep(name))
            return false;
    // Modern pages need the sizes for their markup, and the record entry is copied so the next run
    // can keep the files again.
    if (Modern_)
        Sizes_[number] = {earlier.PageWidth, earlier.PageHeight, earlier.BigWidth,
                          earlier.BigHeight};
    Record_[number] = earlier;
    return true;
}

void PictureExport::NoteMade(int number, const std::string& digest,
                             const std::vector<std::string>& names, const SlotFiles& files) {
    // An empty digest records nothing, so that picture is made again next run.
    if (digest.empty())
        return;
    RecordedPicture made{Recipe(digest),      files.Size.PageWidth, files.Size.PageHeight,
                         files.Size.BigWidth, files.Size.BigHeight, {}};
    // The byte list follows SlotFileNames' order. A classic slot has three names, so the fourth
    // pointer is never read.
    const std::string* bytes[] = {&files.Big, &files.Page, Modern_ ? &files.BigWebp : &files.Thumb,
                                  &files.PageWebp};
    for (std::size_t i = 0; i < names.size(); ++i)
        made.Files.push_back({names[i], bytes[i]->size(), DigestOf(*bytes[i])});
    Record_[number] = std::move(made);
}

void PictureExport::MakeAhead(const std::vector<int>& numbers, int workers) {
    // With one worker or none, nothing runs ahead and every slot is made on the calling thread.
    if (workers <= 1)
        return;
    // Keepable numbers stay out of the plan because their files are not made. The workers always
    // make the pictures and, for classic pages, the thumbnail.
    for (const int number : numbers)
        if (!Keepable_.contains(number))
            Planned_.push_back(number);
    Workers_ = std::make_unique<OrderedWork<SlotSource, SlotFiles>>(
        workers, [this](SlotSource& source) { return MakeSlotFiles(source, true, !Modern_); });
}

void PictureExport::FeedWorkers() {
    // Enough waiting beyond the busy workers that none idles while this thread writes, or
    // while a slow picture holds up those made after it.
    const std::size_t enough = 2 * static_cast<std::size_t>(Workers_->Workers()) + 2;
    while (!Planned_.empty() && Workers_->Pending() < enough) {
        const int number = Planned_.front();
        Planned_.pop_front();
        auto stored = Read(number);
        // A number with no row or an empty picture still goes into Handed_, so TakeAhead keeps
        // plan order and ExportSlot can report it, but nothing is submitted for it.
        Ahead ahead{number, stored.has_value(), stored && !stored->Pic.empty(),
                    stored ? stored->Digest : std::string()};
        if (ahead.Picture)
            Workers_->Submit(
                {number, std::move(stored->Pic), std::move(stored->Thumb), stored->Digest});
        Handed_.push_back(std::move(ahead));
    }
}

std::optional<GalleryStore::DigestedPicture> PictureExport::Read(int number) {
    // Every read goes through here, from either path, so pictures whose digest the store has not
    // noted are collected for NoteDigests.
    auto stored = Store_.PictureWithDigest(GalleryId_, number);
    if (stored && !stored->Pic.empty() && !stored->Noted)
        ToNote_[number] = stored->Digest;
    return stored;
}

void PictureExport::NoteDigests() {
    // ReadSince_ goes with the digests so the store can refuse them if the database changed after
    // the run began. The pending list is cleared either way.
    Store_.NoteDigests(GalleryId_, ToNote_, ReadSince_);
    ToNote_.clear();
}

std::optional<PictureExport::Ahead> PictureExport::TakeAhead(int number) {
    if (!Workers_)
        return std::nullopt;
    // Feeding first brings the plan's front into Handed_ before it is compared. A number asked out
    // of turn gets nullopt and is made on this thread, and the plan stays as it is.
    FeedWorkers();
    if (Handed_.empty() || Handed_.front().Number != number)
        return std::nullopt;
    const Ahead ahead = Handed_.front();
    Handed_.pop_front();
    return ahead;
}

PictureExport::SlotFiles PictureExport::MakeSlotFiles(const SlotSource& source, bool pictures,
                                                      bool thumb) const {
    SlotFiles files;
    try {
        TJPEGImage picture;
        picture.SetQuality(Quality_);
        picture.LoadFromBytes(source.Pic);
        // One image is decoded and shrunk in place twice, first into the big box, then, already
        // reduced, into the page box. The fit lambda returns the size it reached.
        if (pictures && Modern_) {
            // Unpadded, so the page's grid and viewer size them; the page picture is made
            // from the enlarged one in memory.
            const auto fit = [&](int width, int height, std::string& jpeg, std::string& webp) {
                FitJpeg(picture, picture, static_cast<unsigned>(width),
                        static_cast<unsigned>(height));
                jpeg = picture.WithQuality(Quality_).SaveToBytes();
                webp = EncodeWebp(*picture.Raster(), Quality_, WebpEffort);
                return std::pair{picture.Width(), picture.Height()};
            };
            std::tie(files.Size.BigWidth, files.Size.BigHeight) =
                fit(BigWidth_, BigHeight_, files.Big, files.BigWebp);
            std::tie(files.Size.PageWidth, files.Size.PageHeight) =
                fit(SmallWidth_, SmallHeight_, files.Page, files.PageWebp);
        } else if (pictures) {
            // The page picture is made from the enlarged one in memory, never decoded again.
            FitJpeg(picture, picture, static_cast<unsigned>(BigWidth_),
                    static_cast<unsigned>(BigHeight_));
            PadToBox(picture, BigWidth_, BigHeight_, White, false);
            files.Big = picture.WithQuality(Quality_).SaveToBytes();
            FitJpeg(picture, picture, static_cast<unsigned>(SmallWidth_),
                    static_cast<unsigned>(SmallHeight_));
            PadToBox(picture, SmallWidth_, SmallHeight_, PagePadding(), false);
            files.Page = picture.WithQuality(Quality_).SaveToBytes();
        }
        if (thumb) {
            TJPEGImage small;
            // A stored thumbnail is used as it is. Without one, the full picture is decoded again
            // and fitted into the 48-pixel square.
            if (!source.Thumb.empty()) {
                small.LoadFromBytes(source.Thumb);
            } else {
                TJPEGImage full;
                full.LoadFromBytes(source.Pic);
                FitJpeg(full, small, ThumbSize, ThumbSize);
            }
            PadToBox(small, ThumbSize, ThumbSize, ThumbPadding(), true);
            files.Thumb = small.WithQuality(Quality_).SaveToBytes();
        }
    } catch (const EImageError& e) {
        // The rethrow names the picture, as in "Picture 12 cannot be published: " followed by the
        // image error.
        throw EImageError("Picture " + std::to_string(source.Number) +
                          " cannot be published: " + e.what());
    }
    return files;
}

bool PictureExport::ExportSlot(const std::string& pageFolder, int slot, int number) {
    const std::string name = pageFolder + "/Image" + std::to_string(slot);
    const std::string page = name + ".jpg";
    const std::string big = name + "_org.jpg";
    const std::string thumb = pageFolder + "/tn_Image" + std::to_string(slot) + ".jpg";
    // The page JPEG alone decides whether the pictures are needed, since all of a slot's picture
    // files are written together below. Modern pages never need a thumbnail.
    const bool needPictures = !Has(page);
    const bool needThumb = !Modern_ && !Has(thumb);
    // The other language of a page: its pictures are there, and whether the number holds
    // one was read when they were written.
    if (const auto known = Occupied_.find(number);
        known != Occupied_.end() && !needPictures && !needThumb)
        return known->second;
    // erase removes the number whether or not keeping succeeds, so a failed keep is not tried
    // again and the files are made below.
    if (Keepable_.erase(number) && KeepSlot(pageFolder, slot, number))
        return Occupied_[number] = true;

    SlotFiles files;
    std::string digest;
    if (const auto ahead = TakeAhead(number)) {
        if (ahead->Picture) {
            // Take hands results back in submission order, which matches Handed_, so this result
            // belongs to this number.
            files = Workers_->Take();
            digest = ahead->Digest;
            FeedWorkers(); // the workers go on while this thread writes
        }
        // A planned number without a row yields an empty slot, just as on the direct path.
        if (!ahead->Row)
            return Occupied_[number] = false;
        if (!ahead->Picture) {
            Problems_.push_back("Picture " + std::to_string(number) + " has no stored picture.");
            return Occupied_[number] = false;
        }
    } else {
        auto stored = Read(number);
        if (!stored)
            return Occupied_[number] = false;
        if (stored->Pic.empty()) {
            Problems_.push_back("Picture " + std::to_string(number) + " has no stored picture.");
            return Occupied_[number] = false;
        }
        // On this path the files already exist, and reading the row only confirmed that the slot
        // holds a picture.
        if (!needPictures && !needThumb)
            return Occupied_[number] = true;
        digest = stored->Digest;
        // When no thumbnail is needed, an empty string is passed and no thumbnail is made.
        files = MakeSlotFiles(
            {number, std::move(stored->Pic), needThumb ? std::move(stored->Thumb) : "", digest},
            needPictures, needThumb);
    }
    // Only a slot made whole is recorded; one of a kind this run made in part is not kept.
    if (needPictures && (needThumb || Modern_))
        NoteMade(number, digest, SlotFileNames(pageFolder, slot), files);
    else
        Record_.erase(number);
    // Made_ counts slots for which anything was made, including those made ahead, not single
    // files.
    if (needPictures || needThumb)
        ++Made_;
    if (needPictures) {
        Output_.Write(big, files.Big);
        Output_.Write(page, files.Page);
        if (Modern_) {
            Output_.Write(name + "_org.webp", files.BigWebp);
            Output_.Write(name + ".webp", files.PageWebp);
            // Only modern pages fill Sizes_, so SlotSizes gives nothing for classic slots.
            Sizes_[number] = files.Size;
        }
    }
    if (needThumb)
        Output_.Write(thumb, files.Thumb);
    return Occupied_[number] = true;
}

std::optional<PictureExport::Sizes> PictureExport::SlotSizes(int number) const {
    // Nullopt also for numbers this run neither exported nor kept.
    if (const auto found = Sizes_.find(number); found != Sizes_.end())
        return found->second;
    return std::nullopt;
}

void PictureExport::BlankThumbnail() {
    // One blank thumbnail in the left colour, shared by every page and written once per run.
    const std::string file = "tn_blank.jpg";
    if (Has(file))
        return;
    Bitmap blank(ThumbSize, ThumbSize);
    blank.Fill(ResolveColor(Settings_.LeftColor));
    TJPEGImage picture;
    picture.Assign(std::move(blank));
    Save(picture, file);
}

void PictureExport::BackgroundPicture() {
    const std::string file = "bgPic.jpg";
    // Written only when the background setting is 1 and a background picture is set.
    if (Settings_.Background != 1 || Settings_.BackgroundPicture.Empty() || Has(file))
        return;
    Save(Settings_.BackgroundPicture, file);
}

void PictureExport::LanguageIcon(int language) {
    const std::string file = "Language" + std::to_string(language) + ".jpg";
    if (Has(file) || !Flags_)
        return;
    // Language 1 takes the first icon setting and every other number takes the second.
    const int position = language == 1 ? Settings_.LanguageIcon1 : Settings_.LanguageIcon2;
    TJPEGImage picture;
    picture.Assign(Flags_(position));
    Save(picture, file);
}

} // namespace picturon
