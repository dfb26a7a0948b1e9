#include "AreaAverage.h"

#include "ImageError.h"

#include <algorithm>
#include <cstring>

namespace picturon {

namespace {

using Span = AreaShrinker::Span;

std::vector<Span> Spans(int sourceSize, int destSize) {
    std::vector<Span> spans(static_cast<std::size_t>(destSize));
    for (int d = 0; d < destSize; ++d) {
        const std::int64_t start = std::int64_t{d} * sourceSize;
        const std::int64_t end = start + sourceSize;
        Span& span = spans[static_cast<std::size_t>(d)];
        span.First = static_cast<int>(start / destSize);
        span.Last = static_cast<int>((end - 1) / destSize);
        if (span.First == span.Last) {
            span.FirstWeight = static_cast<std::uint32_t>(sourceSize);
            span.LastWeight = 0;
        } else {
            span.FirstWeight =
                static_cast<std::uint32_t>((span.First + 1) * std::int64_t{destSize} - start);
            span.LastWeight = static_cast<std::uint32_t>(end - std::int64_t{span.Last} * destSize);
        }
    }
    return spans;
}

// Adds weight times a row of bytes to sums; a loop the compiler turns into vector code.
void AddWeighted(const std::uint8_t* row, std::uint32_t weight, std::uint32_t* sums,
                 std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += row[i] * weight;
}

} // namespace

AreaShrinker::AreaShrinker(int sourceWidth, int sourceHeight, int width, int height)
    : SourceHeight_(sourceHeight), Dest_(width, height) {
    if (width < 0 || height < 0 || width > sourceWidth || height > sourceHeight)
        throw EImageError("A picture can only be shrunk");
    if (Dest_.Empty())
        return;
    Columns_ = Spans(sourceWidth, width);
    Rows_ = Spans(sourceHeight, height);
    const std::size_t values = static_cast<std::size_t>(sourceWidth) * 3;
    Current_.assign(values, 0);
    Next_.assign(values, 0);
    Scale_ = 1.0 / (static_cast<double>(sourceWidth) * static_cast<double>(sourceHeight));
}

// Rows are summed first, each weighted by how much of it the destination row covers;
// a finished destination row is then shrunk across.
void AreaShrinker::AddRow(const std::uint8_t* row) {
    const int y = NextSourceRow_++;
    if (Dest_.Empty() || y >= SourceHeight_)
        return;
    const Span& span = Rows_[static_cast<std::size_t>(DestRow_)];
    const std::uint32_t weight = y == span.First  ? span.FirstWeight
                                 : y == span.Last ? span.LastWeight
                                                  : static_cast<std::uint32_t>(Dest_.Height());
    AddWeighted(row, weight, Current_.data(), Current_.size());
    if (y != span.Last)
        return;
    // The row that ends this destination row may begin the next one too.
    const bool shared =
        DestRow_ + 1 < Dest_.Height() && Rows_[static_cast<std::size_t>(DestRow_) + 1].First == y;
    if (shared)
        AddWeighted(row, Rows_[static_cast<std::size_t>(DestRow_) + 1].FirstWeight, Next_.data(),
                    Next_.size());
    Emit();
    std::swap(Current_, Next_);
    std::fill(Next_.begin(), Next_.end(), 0);
}

void AreaShrinker::Emit() {
    const auto width = static_cast<std::uint64_t>(Dest_.Width());
    std::uint8_t* out = Dest_.Row(DestRow_++);
    const std::uint32_t* sums = Current_.data();
    for (const Span& span : Columns_) {
        const std::uint32_t* first = sums + 3 * span.First;
        std::uint64_t b = std::uint64_t{first[0]} * span.FirstWeight,
                      g = std::uint64_t{first[1]} * span.FirstWeight,
                      r = std::uint64_t{first[2]} * span.FirstWeight;
        if (span.Last != span.First) {
            std::uint64_t mb = 0, mg = 0, mr = 0;
            const std::uint32_t* last = sums + 3 * span.Last;
            for (const std::uint32_t* p = first + 3; p < last; p += 3) {
                mb += p[0];
                mg += p[1];
                mr += p[2];
            }
            b += mb * width + std::uint64_t{last[0]} * span.LastWeight;
            g += mg * width + std::uint64_t{last[1]} * span.LastWeight;
            r += mr * width + std::uint64_t{last[2]} * span.LastWeight;
        }
        out[0] = static_cast<std::uint8_t>(static_cast<double>(b) * Scale_ + 0.5);
        out[1] = static_cast<std::uint8_t>(static_cast<double>(g) * Scale_ + 0.5);
        out[2] = static_cast<std::uint8_t>(static_cast<double>(r) * Scale_ + 0.5);
        out += 3;
    }
}

Bitmap AreaShrinker::Finish() {
    if (!Dest_.Empty() && DestRow_ < Dest_.Height())
        throw EImageError("The picture ended before all its rows were shrunk");
    return std::move(Dest_);
}

Bitmap ShrinkAreaAverage(const Bitmap& source, int width, int height) {
    const int sw = source.Width(), sh = source.Height();
    if (width == sw && height == sh) {
        Bitmap copy(sw, sh);
        for (int y = 0; y < sh; ++y)
            ConvertRowTo24(source, y, copy.Row(y));
        return copy;
    }
    AreaShrinker shrinker(sw, sh, width, height);
    if (width == 0 || height == 0)
        return shrinker.Finish();
    if (source.Format() == PixelFormat::pf24bit) {
        for (int y = 0; y < sh; ++y)
            shrinker.AddRow(source.Row(y));
    } else {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(sw) * 3);
        for (int y = 0; y < sh; ++y) {
            ConvertRowTo24(source, y, row.data());
            shrinker.AddRow(row.data());
        }
    }
    return shrinker.Finish();
}

} // namespace picturon
