#include "AreaAverage.h"

#include "ImageError.h"

#include <cstring>
#include <vector>

namespace picturon {

namespace {

// The source pixels one destination pixel covers. Weights count in units of
// 1/destSize of a source pixel, so a whole source pixel weighs destSize and the
// weights of one destination pixel add up to sourceSize.
struct Span {
    int First;
    int Last;
    std::uint32_t FirstWeight;
    std::uint32_t LastWeight; // 0 when First == Last
};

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

// One source row shrunk horizontally: three sums per destination pixel.
void ShrinkRow(const std::uint8_t* source, const std::vector<Span>& spans, std::uint32_t destSize,
               std::uint32_t* out) {
    for (const Span& span : spans) {
        const std::uint8_t* first = source + 3 * span.First;
        std::uint32_t b = first[0] * span.FirstWeight, g = first[1] * span.FirstWeight,
                      r = first[2] * span.FirstWeight;
        if (span.Last != span.First) {
            std::uint32_t mb = 0, mg = 0, mr = 0;
            for (const std::uint8_t* p = first + 3; p < source + 3 * span.Last; p += 3) {
                mb += p[0];
                mg += p[1];
                mr += p[2];
            }
            const std::uint8_t* last = source + 3 * span.Last;
            b += mb * destSize + last[0] * span.LastWeight;
            g += mg * destSize + last[1] * span.LastWeight;
            r += mr * destSize + last[2] * span.LastWeight;
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out += 3;
    }
}

} // namespace

Bitmap ShrinkAreaAverage(const Bitmap& input, int width, int height) {
    const Bitmap* sourcePointer = &input;
    Bitmap converted;
    if (input.Format() != PixelFormat::pf24bit) {
        converted = input;
        converted.ConvertTo24();
        sourcePointer = &converted;
    }
    const Bitmap& source = *sourcePointer;
    const int sw = source.Width(), sh = source.Height();
    if (width < 0 || height < 0 || width > sw || height > sh)
        throw EImageError("A picture can only be shrunk");
    Bitmap dest(width, height);
    if (dest.Empty())
        return dest;
    if (width == sw && height == sh) {
        for (int y = 0; y < sh; ++y)
            std::memcpy(dest.Row(y), source.Row(y), static_cast<std::size_t>(sw) * 3);
        return dest;
    }

    const std::vector<Span> columns = Spans(sw, width);
    const std::vector<Span> rows = Spans(sh, height);
    const std::size_t values = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint32_t> shrunk(values);
    std::vector<std::uint64_t> sums(values);
    const double scale = 1.0 / (static_cast<double>(sw) * static_cast<double>(sh));
    int shrunkRow = -1; // the source row whose horizontal sums are in shrunk

    const auto addRow = [&](int y, std::uint32_t weight) {
        if (y != shrunkRow) {
            ShrinkRow(source.Row(y), columns, static_cast<std::uint32_t>(width), shrunk.data());
            shrunkRow = y;
        }
        for (std::size_t i = 0; i < values; ++i)
            sums[i] += std::uint64_t{shrunk[i]} * weight;
    };

    for (int dy = 0; dy < height; ++dy) {
        const Span& span = rows[static_cast<std::size_t>(dy)];
        std::fill(sums.begin(), sums.end(), 0);
        addRow(span.First, span.FirstWeight);
        for (int y = span.First + 1; y < span.Last; ++y)
            addRow(y, static_cast<std::uint32_t>(height));
        if (span.Last != span.First)
            addRow(span.Last, span.LastWeight);
        std::uint8_t* out = dest.Row(dy);
        for (std::size_t i = 0; i < values; ++i)
            out[i] = static_cast<std::uint8_t>(static_cast<double>(sums[i]) * scale + 0.5);
    }
    return dest;
}

} // namespace picturon
