#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace picturon {

// Memory for picture rasters. Large rasters come from a small cache of blocks freed
// before: every fresh page costs a page fault, which on some machines makes
// allocating a 20-megapixel raster slower than decoding the photo, while the editor
// and the publisher handle one picture of a similar size after another.
struct RasterDeleter {
    std::size_t Bytes = 0;
    void operator()(std::uint8_t* block) const;
};
using RasterBuffer = std::unique_ptr<std::uint8_t[], RasterDeleter>;

// Uninitialised memory for bytes bytes.
RasterBuffer AllocateRaster(std::size_t bytes);

// Makes the process's allocator keep large freed blocks for reuse instead of mapping
// fresh pages for each: libjpeg's buffers for a progressive 20-megapixel photo alone
// take about 60 MB, and faulting those in can cost as much as decoding the photo.
// Where the system offers huge pages, the heap's first 64 MB a processor (and 64 MB
// more) are backed by them.
// Programs call it once at start.
void PrepareMemoryForPictures();

} // namespace picturon
