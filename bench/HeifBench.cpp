// Adding a phone's photo: picturon-cli add of a HEIC against heif-convert of the same
// file to a JPEG, the same decoder's work with the JPEG written, measured in the same run.
#include "JpegCodec.h"
#include "ProgramRun.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;
using namespace picturon;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: heif_bench PHOTO_FOLDER PICTURON_CLI\n";
        return 2;
    }
    const fs::path cli = fs::absolute(argv[2]);
    // The photo nearest a phone camera's 12 megapixels.
    fs::path photo;
    long long pixels = 0;
    for (const auto& candidate : bench::PhotosIn(argv[1])) {
        const JpegHeader header = ReadJpegHeader(bench::Read(candidate));
        const long long count = static_cast<long long>(header.Width) * header.Height;
        if (photo.empty() || std::llabs(count - 12'000'000) < std::llabs(pixels - 12'000'000)) {
            photo = candidate;
            pixels = count;
        }
    }
    const fs::path work = fs::temp_directory_path() / "picturon-heif-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path heic = work / "photo.heic";
    // Encoded fast: only the decoding is measured.
    bench::RunProgram({"/usr/bin/heif-enc", "-q", "85", "-p", "preset=ultrafast", "-o",
                       heic.string(), photo.string()});

    const std::vector<std::string> cliArgs = {cli.string(), "--data-dir", (work / "data").string()};
    const auto runCli = [&](std::vector<std::string> rest) {
        std::vector<std::string> args = cliArgs;
        args.insert(args.end(), rest.begin(), rest.end());
        return bench::RunProgram(args);
    };
    runCli({"new", "Phone"});
    bench::Read(heic); // in the page cache for both
    // Each program the best of five runs, taking turns; each add replaces picture 1.
    bench::Finished ours{1e9, 0, 1e9}, convert{1e9, 0, 1e9};
    for (int i = 0; i < 5; ++i) {
        bench::KeepBest(convert, bench::RunProgram({"/usr/bin/heif-convert", heic.string(),
                                                    (work / "converted.jpg").string()}));
        bench::KeepBest(ours, runCli({"add", "Phone", "--at", "1", heic.string()}));
    }
    fs::remove_all(work);
    std::printf("adding %s as HEIC (%.1f MP): picturon-cli add %.3f s, heif-convert %.3f s: "
                "%.2f (target 1.50); processor time %.3f s against %.3f s: %.2f\n",
                photo.filename().c_str(), static_cast<double>(pixels) / 1e6, ours.Seconds,
                convert.Seconds, ours.Seconds / convert.Seconds, ours.CpuSeconds,
                convert.CpuSeconds, ours.CpuSeconds / convert.CpuSeconds);
    return 0;
}
