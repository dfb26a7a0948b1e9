// Speed of the picture operations on one real photo, re-encoded once as a baseline and
// once as a progressive JPEG at quality 90. The photo's path is the first argument or
// PICTURON_BENCH_PHOTO.
#include "AreaAverage.h"
#include "Fit.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "RasterMemory.h"
#include "Transform.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

using namespace picturon;

namespace {

// Set in main before any benchmark runs. Baseline and Progressive are the same pixels encoded at
// quality 90, one baseline and one progressive; FullRaster is the full-size decode.
std::string Baseline, Progressive;
Bitmap FullRaster;

// Benchmarks registered with Arg(0) read the baseline bytes, and those with Arg(1) read the
// progressive bytes.
const std::string& Source(const benchmark::State& state) {
    return state.range(0) == 0 ? Baseline : Progressive;
}

void Label(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "baseline" : "progressive");
}

void DecodeFull(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpeg(Source(state)));
    Label(state);
}

void FitJpegInto(benchmark::State& state, unsigned width, unsigned height) {
    TJPEGImage jpeg;
    // Loading happens once, outside the loop, so each iteration times only FitJpeg into a fresh
    // target image.
    jpeg.LoadFromBytes(Source(state));
    for (auto _ : state) {
        TJPEGImage fitted;
        FitJpeg(jpeg, fitted, width, height);
        benchmark::DoNotOptimize(fitted.Raster());
    }
    Label(state);
}

void FitJpeg800x600(benchmark::State& state) {
    FitJpegInto(state, 800, 600);
}
void FitJpeg48x48(benchmark::State& state) {
    FitJpegInto(state, 48, 48);
}

// Shrinks from the full decode, for comparison with ShrinkCoveringTo800x600, which starts from a
// reduced-scale decode.
void ShrinkTo800x600(benchmark::State& state) {
    const Size size = FitSize(FullRaster.Width(), FullRaster.Height(), 800, 600);
    for (auto _ : state)
        benchmark::DoNotOptimize(ShrinkAreaAverage(FullRaster, size.Width, size.Height));
}

// The shrink a published picture gets: from the decoder's covering scale, a factor of
// one to two.
void ShrinkCoveringTo800x600(benchmark::State& state) {
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(Baseline);
    const Size size = FitSize(jpeg.Width(), jpeg.Height(), 800, 600);
    // The covering decode runs once, before timing. The label reports its size, which shows the
    // factor the shrink has to cover.
    const Bitmap covering = jpeg.DecodeCovering(size.Width, size.Height);
    for (auto _ : state)
        benchmark::DoNotOptimize(ShrinkAreaAverage(covering, size.Width, size.Height));
    state.SetLabel(std::to_string(covering.Width()) + " x " + std::to_string(covering.Height()));
}

void Rotate90(benchmark::State& state) {
    for (auto _ : state) {
        Bitmap turned;
        RotateBitmap90(FullRaster, turned, true);
        benchmark::DoNotOptimize(turned.Row(0));
    }
}

void Flip(benchmark::State& state) {
    // The raster is copied once before the loop. Range 0 times the horizontal flip and range 1 the
    // vertical flip.
    Bitmap source = FullRaster;
    for (auto _ : state) {
        Bitmap flipped;
        if (state.range(0) == 0)
            FlipHorizontal(source, flipped);
        else
            FlipVertical(source, flipped);
        benchmark::DoNotOptimize(flipped.Row(0));
    }
    state.SetLabel(state.range(0) == 0 ? "horizontal" : "vertical");
}

} // namespace

// Each Arg registers a separate run of the same function, and every result is reported in
// milliseconds.
BENCHMARK(DecodeFull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FitJpeg800x600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FitJpeg48x48)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkTo800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkCoveringTo800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(Rotate90)->Unit(benchmark::kMillisecond);
BENCHMARK(Flip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Initialize removes the library's own flags from argc and argv first, so argv[1] afterwards
    // is the photo path, if one was given.
    benchmark::Initialize(&argc, argv);
    PrepareMemoryForPictures();
    const char* photo = argc > 1 ? argv[1] : std::getenv("PICTURON_BENCH_PHOTO");
    if (!photo) {
        std::cerr << "usage: imaging_bench PHOTO.jpg [benchmark options]\n";
        return 2;
    }
    std::ifstream in(photo, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // The photo is decoded once and re-encoded both ways. Both variants then share the same pixels
    // and quality, whatever encoding the original file used.
    FullRaster = DecodeJpeg(original);
    Baseline = EncodeJpeg(FullRaster, 90);
    Progressive = EncodeJpeg(FullRaster, 90, true);
    std::cerr << photo << ": " << FullRaster.Width() << " x " << FullRaster.Height() << "\n";
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
