#pragma once

#include "Bitmap.h"
#include "Fit.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace picturon {

// A picture file made ready to be stored: what the database keeps and what the editor
// shows, from one decode. Made off the interface thread; touches no database.
struct PreparedPicture {
    std::filesystem::path File;
    // A JPEG file's own bytes, or the picture encoded at quality 90; shared, not copied.
    std::shared_ptr<const std::string> Pic;
    std::string Thumb;   // 48 x 48 at most, quality 90
    Bitmap ThumbView;    // the thumbnail as a cell shows it
    Bitmap BigView;      // the picture fitted into the big view, never enlarged
    std::string Problem; // why the file cannot be added; empty when it can
};

// Decodes the file once, at the smallest DCT scale that still covers the larger of the
// big view and the thumbnail, and makes both from that. A file that cannot be read gives
// its problem, naming the file.
PreparedPicture PreparePictureFile(const std::filesystem::path& file, Size bigView);

// Prepares the files on workers threads (0: one per core) and hands each to ready on
// the calling thread, in the files' order. At most workers + 1 pictures are in memory at
// once. Stops before the next picture once cancelled answers true.
void PreparePictureFiles(const std::vector<std::filesystem::path>& files, Size bigView, int workers,
                         const std::function<bool()>& cancelled,
                         const std::function<void(PreparedPicture&&)>& ready);

} // namespace picturon
