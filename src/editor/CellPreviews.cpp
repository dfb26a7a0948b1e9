/*
 * Tracks which stored picture each of the twelve cells (1 to 12) shows and, once cells are larger
 * than the 48-pixel thumbnail, which preview key each wants at the current size. TakeRequests
 * hands out wanted keys that are neither kept, failed nor already asked for. Made and Failed
 * answer those keys and clear their asked mark. Each kept preview carries a stamp from one shared
 * counter, and KeepWithinBudget uses it to drop the least recently used preview that no cell
 * wants.
 */
#include "CellPreviews.h"

#include <algorithm>
#include <utility>

namespace picturon {

CellPreviews::CellPreviews(std::size_t budgetBytes) : Budget_(budgetBytes) {}

void CellPreviews::SetPicture(int cell, const std::optional<CellPicture>& picture) {
    // A new picture clears every failure recorded for its gallery and number, at any size or
    // marker, so its preview is asked for again.
    if (picture)
        std::erase_if(Failed_, [&](const PreviewKey& key) {
            return key.Gallery == picture->Gallery && key.Number == picture->Number;
        });
    // at() throws for an index past 12; slot 0 exists but no loop visits it.
    Pictures_.at(static_cast<std::size_t>(cell)) = picture;
    Use(cell);
}

void CellPreviews::SetPixels(int pixels) {
    Pixels_ = pixels;
    // A preview of this size kept from an earlier visit to it is stamped as just used.
    for (int cell = 1; cell <= Cells; ++cell)
        Use(cell);
}

std::optional<PreviewKey> CellPreviews::Wanted(int cell) const {
    const auto& picture = Pictures_.at(static_cast<std::size_t>(cell));
    // At 48 pixels or less the thumbnail itself is drawn, so no preview is wanted.
    if (!picture || Pixels_ <= ThumbPixels)
        return std::nullopt;
    return PreviewKey{picture->Gallery, picture->Number, picture->Marker, Pixels_};
}

void CellPreviews::Use(int cell) {
    if (const auto key = Wanted(cell))
        if (const auto kept = Kept_.find(*key); kept != Kept_.end())
            kept->second.LastUse = ++Clock_;
}

const Bitmap* CellPreviews::Shown(int cell) const {
    const auto key = Wanted(cell);
    if (!key)
        return nullptr;
    const auto kept = Kept_.find(*key);
    return kept == Kept_.end() ? nullptr : &kept->second.Preview;
}

std::vector<PreviewRequest> CellPreviews::TakeRequests() {
    std::vector<PreviewRequest> requests;
    for (int cell = 1; cell <= Cells; ++cell) {
        const auto key = Wanted(cell);
        // The insert fails for a key already asked, so two cells wanting the same preview yield
        // one request.
        if (!key || Kept_.contains(*key) || Failed_.contains(*key) || !Asked_.insert(*key).second)
            continue;
        requests.push_back({*key, Pictures_[static_cast<std::size_t>(cell)]->Database});
    }
    return requests;
}

std::vector<int> CellPreviews::Made(const PreviewKey& key, Bitmap preview) {
    Asked_.erase(key);
    std::vector<int> cells;
    for (int cell = 1; cell <= Cells; ++cell)
        if (Wanted(cell) == key)
            cells.push_back(cell);
    // One of another page is kept for when the page comes back; one of a size left is not.
    if (cells.empty() && key.Pixels != Pixels_)
        return cells;
    // A replaced entry's bytes are subtracted first so Bytes_ stays the sum of all kept previews.
    if (const auto old = Kept_.find(key); old != Kept_.end())
        Bytes_ -= old->second.Preview.ByteSize();
    Bytes_ += preview.ByteSize();
    Kept_[key] = {std::move(preview), ++Clock_};
    KeepWithinBudget();
    return cells;
}

void CellPreviews::Failed(const PreviewKey& key) {
    Asked_.erase(key);
    Failed_.insert(key);
}

void CellPreviews::KeepWithinBudget() {
    // The least recently used go first; the cells shown keep theirs.
    while (Bytes_ > Budget_) {
        auto oldest = Kept_.end();
        for (auto it = Kept_.begin(); it != Kept_.end(); ++it) {
            bool shown = false;
            for (int cell = 1; cell <= Cells && !shown; ++cell)
                shown = Wanted(cell) == it->first;
            if (!shown && (oldest == Kept_.end() || it->second.LastUse < oldest->second.LastUse))
                oldest = it;
        }
        // When every kept preview is wanted by a cell, eviction stops even though the budget is
        // exceeded.
        if (oldest == Kept_.end())
            return;
        Bytes_ -= oldest->second.Preview.ByteSize();
        Kept_.erase(oldest);
    }
}

} // namespace picturon
