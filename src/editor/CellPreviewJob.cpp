/*
 * Makes cell previews in a background job. Run reads each requested picture's row, checks that it
 * still matches its marker, shrinks it with PreviewOf and appends a result under Mutex_.
 * TakeResults hands the collected results over to another thread.
 */
#include "CellPreviewJob.h"

#include "ContentDigest.h"
#include "Fit.h"
#include "GalleryStore.h"
#include "JpegImage.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace picturon {

Bitmap PreviewOf(const std::string& jpeg, int pixels) {
    TJPEGImage picture;
    picture.LoadFromBytes(jpeg);
    const auto box = static_cast<unsigned>(std::max(pixels, 1));
    // A picture that already fits is converted at its own size.
    if (picture.Width() <= pixels && picture.Height() <= pixels)
        return picture.ToBitmap();
    const Size fitted = FitSize(picture.Width(), picture.Height(), box, box);
    return picture.ShrunkTo(fitted.Width, fitted.Height);
}

void CellPreviewJob::Run(const std::function<void(int)>& progress) {
    std::unique_ptr<TSQLiteDatabase> db;
    int done = 0;
    for (const PreviewRequest& request : Requests_) {
        if (CancelRequested())
            return;
        std::optional<Bitmap> preview;
        try {
            // One connection is reused while consecutive requests name the same database file, and
            // it is replaced when the path changes.
            if (!db || db->Path() != request.Database)
                db = std::make_unique<TSQLiteDatabase>(request.Database,
                                                       TSQLiteDatabase::BusyWaitMilliseconds,
                                                       DatabaseAccess::ReadOnly);
            GalleryStore store(*db);
            const auto row = store.SelectPicture(request.Key.Gallery, request.Key.Number);
            // A missing row, empty picture bytes or a differing thumbnail digest gives a result
            // without a preview.
            if (row && !row->Pic.empty() && DigestOf(row->Thumb) == request.Key.Marker)
                preview = PreviewOf(row->Pic, request.Key.Pixels);
        } catch (const std::exception&) {
            // A damaged picture, or a database that cannot be read just now: the cell
            // keeps its thumbnail, and the page shows its problem where it is selected.
        }
        {
            std::lock_guard lock(Mutex_);
            // A result is pushed even without a preview, so each processed request yields exactly
            // one result.
            Results_.push_back({request.Key, std::move(preview)});
        }
        progress(++done);
    }
}

std::vector<CellPreviewJob::Result> CellPreviewJob::TakeResults() {
    std::lock_guard lock(Mutex_);
    // Swaps in an empty vector so that each result is handed out only once.
    return std::exchange(Results_, {});
}

} // namespace picturon
