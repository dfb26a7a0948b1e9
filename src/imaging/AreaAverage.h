#pragma once

#include "Bitmap.h"

#include <cstdint>
#include <vector>

namespace picturon {

// Shrinks a picture whose rows arrive one after another, top first, so a decoder can
// hand over each row while it is still in the cache: every destination pixel is the
// mean of the source pixels it covers, each weighted by the part of it that is
// covered. Rows are 24-bit.
class AreaShrinker {
public:
    AreaShrinker(int sourceWidth, int sourceHeight, int width, int height);

    void AddRow(const std::uint8_t* row);
    // The shrunk picture, once every source row was added.
    Bitmap Finish();

    // The source pixels one destination pixel covers. Weights count in units of
    // 1/destSize of a source pixel, so a whole source pixel weighs destSize and the
    // weights of one destination pixel add up to sourceSize.
    struct Span {
        int First;
        int Last;
        std::uint32_t FirstWeight;
        std::uint32_t LastWeight; // 0 when First == Last
    };

private:
    void Emit();

    int SourceHeight_;
    Bitmap Dest_;
    std::vector<Span> Columns_, Rows_;
    // Weighted sums of source rows for the destination row being built and the next.
    std::vector<float> Current_, Next_;
    std::size_t RowValues_ = 0;
    // Per destination column, Taps_ factors for the source columns from its first on.
    int Taps_ = 1;
    std::vector<float> Factors_;
    int NextSourceRow_ = 0;
    int DestRow_ = 0;
};

// The whole raster at once; source may have any pixel format.
Bitmap ShrinkAreaAverage(const Bitmap& source, int width, int height);

} // namespace picturon
