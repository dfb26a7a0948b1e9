#pragma once

#include "Bitmap.h"
#include "EditorView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace picturon {

// A stored picture drawn into a square of Pixels x Pixels device pixels.
struct PreviewKey {
    std::string Gallery;
    int Number = 0;
    std::string Marker;
    int Pixels = 0;
    friend auto operator<=>(const PreviewKey&, const PreviewKey&) = default;
};

// A preview to make, and the database file whose picture it is made from.
struct PreviewRequest {
    PreviewKey Key;
    std::filesystem::path Database;
};

// What the editor's cells show once they are larger than the stored 48-pixel thumbnails:
// a preview made from the stored picture at the cells' size in device pixels, or the
// thumbnail until that preview is made. Made previews are kept, within a memory budget,
// for when a page or a size comes back.
class CellPreviews {
public:
    static constexpr int Cells = 12;
    static constexpr int ThumbPixels = 48;

    explicit CellPreviews(std::size_t budgetBytes = std::size_t{64} << 20);

    // The cell (1 to 12) shows this picture; none for an empty or damaged cell. A picture
    // whose preview could not be made is tried again.
    void SetPicture(int cell, const std::optional<CellPicture>& picture);
    // The cells' size in device pixels.
    void SetPixels(int pixels);
    int Pixels() const { return Pixels_; }

    // The preview the cell shows; null while it shows its thumbnail (cells no larger than
    // the thumbnail, a preview not made yet or not to be made, no picture).
    const Bitmap* Shown(int cell) const;
    // Previews the cells want that are neither kept nor asked for; asked for from now on.
    std::vector<PreviewRequest> TakeRequests();
    // A preview made: kept; the cells that show it now, none for a result that came too
    // late (another page, another size or a changed picture meanwhile).
    std::vector<int> Made(const PreviewKey& key, Bitmap preview);
    // A preview that could not be made (picture damaged, or changed meanwhile).
    void Failed(const PreviewKey& key);
    // The worker ended: whatever it was asked and did not answer may be asked again.
    void WorkerEnded() { Asked_.clear(); }

    std::size_t KeptCount() const { return Kept_.size(); }

private:
    struct Kept {
        Bitmap Preview;
        std::uint64_t LastUse = 0;
    };
    std::optional<PreviewKey> Wanted(int cell) const;
    void Use(int cell);
    void KeepWithinBudget();

    std::size_t Budget_;
    std::size_t Bytes_ = 0;
    std::uint64_t Clock_ = 0;
    int Pixels_ = ThumbPixels;
    std::array<std::optional<CellPicture>, Cells + 1> Pictures_{};
    std::map<PreviewKey, Kept> Kept_;
    std::set<PreviewKey> Asked_, Failed_;
};

} // namespace picturon
