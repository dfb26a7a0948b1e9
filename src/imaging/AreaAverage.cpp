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
// For pictures up to 65535 pixels high, products and sums are whole numbers below 2^24,
// exact as floats; beyond, they round in the last bit.
void AddWeighted(const std::uint8_t* row, float weight, float* sums, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += static_cast<float>(row[i]) * weight;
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
    RowValues_ = values;
    // Each destination column as the factors of the same number of source columns from
    // its first on, the division by the whole area folded in; columns past the span
    // weigh 0, and past the row's end the row is padded with zeros.
    const double scale =
        1.0 / (static_cast<double>(sourceWidth) * static_cast<double>(sourceHeight));
    for (const Span& span : Columns_)
        Taps_ = std::max(Taps_, span.Last - span.First + 1);
    Factors_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(Taps_), 0.0f);
    float* factor = Factors_.data();
    for (const Span& span : Columns_) {
        for (int x = span.First; x <= span.Last; ++x)
            factor[x - span.First] =
                static_cast<float>((x == span.First  ? span.FirstWeight
                                    : x == span.Last ? span.LastWeight
                                                     : static_cast<std::uint32_t>(width)) *
                                   scale);
        factor += Taps_;
    }
    // One more value, as each pixel's three are read as four, and zeros past the row's
    // end for the factors past it.
    Current_.assign(values + 3 * static_cast<std::size_t>(Taps_) + 1, 0.0f);
    Next_.assign(Current_.size(), 0.0f);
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
    AddWeighted(row, static_cast<float>(weight), Current_.data(), RowValues_);
    if (y != span.Last)
        return;
    // The row that ends this destination row may begin the next one too.
    const bool shared =
        DestRow_ + 1 < Dest_.Height() && Rows_[static_cast<std::size_t>(DestRow_) + 1].First == y;
    if (shared)
        AddWeighted(row,
                    static_cast<float>(Rows_[static_cast<std::size_t>(DestRow_) + 1].FirstWeight),
                    Next_.data(), RowValues_);
    Emit();
    std::swap(Current_, Next_);
    std::fill(Next_.begin(), Next_.end(), 0.0f);
}

namespace {

using Float4 = float __attribute__((vector_size(16)));

// One destination row from the row sums; taps is known to the compiler for the common
// factors of one to two, so the loop over them unrolls.
template <std::size_t FixedTaps>
void EmitRow(const float* sums, const std::vector<AreaShrinker::Span>& columns, const float* factor,
             std::size_t taps, std::uint8_t* out) {
    if (FixedTaps != 0)
        taps = FixedTaps;
    for (const AreaShrinker::Span& span : columns) {
        const float* source = sums + 3 * static_cast<std::size_t>(span.First);
        Float4 pixel = {0.5f, 0.5f, 0.5f, 0.5f};
        for (std::size_t tap = 0; tap < taps; ++tap) {
            Float4 values;
            std::memcpy(&values, source + 3 * tap, sizeof values);
            pixel += values * factor[tap];
        }
        factor += taps;
        // A mean of bytes is at most 255; rounding may only touch 255.5.
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>(std::min(pixel[c], 255.0f));
        out += 3;
    }
}

} // namespace

void AreaShrinker::Emit() {
    std::uint8_t* out = Dest_.Row(DestRow_++);
    const auto taps = static_cast<std::size_t>(Taps_);
    switch (taps) {
    case 2:
        EmitRow<2>(Current_.data(), Columns_, Factors_.data(), taps, out);
        break;
    case 3:
        EmitRow<3>(Current_.data(), Columns_, Factors_.data(), taps, out);
        break;
    default:
        EmitRow<0>(Current_.data(), Columns_, Factors_.data(), taps, out);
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
