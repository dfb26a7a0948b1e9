// Turning photos: what a quarter turn does to every photo of the set (its stored size,
// and whether four turns give its bytes back), beside what the exact transform of
// jpegtran does to the same photos; and the time of one turn of the largest photo
// through picturon-cli, against `jpegtran -rotate 90` of the same file.
//   rotate_bench PHOTO_FOLDER PICTURON_CLI
#include "BenchFiles.h"
#include "JpegCodec.h"
#include "LosslessTransform.h"
#include "ProgramRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    double Change = 0; // of the stored size after one turn, per cent
    bool Back = false; // four turns gave the bytes back
};

double PerCent(std::size_t turned, std::size_t original) {
    return 100.0 * (static_cast<double>(turned) - static_cast<double>(original)) /
           static_cast<double>(original);
}

Outcome OurTurn(const std::string& photo) {
    std::string turned = *TurnJpegLossless(photo, PictureTurn::RotateRight);
    Outcome outcome{PerCent(turned.size(), photo.size()), false};
    for (int i = 1; i < 4; ++i)
        turned = *TurnJpegLossless(turned, PictureTurn::RotateRight);
    outcome.Back = turned == photo;
    return outcome;
}

// jpegtran's exact transform, all markers copied; none where it cannot be exact.
std::optional<Outcome> ExactTurn(const fs::path& photo, const fs::path& work) {
    const fs::path in = work / "in.jpg", out = work / "out.jpg";
    fs::copy_file(photo, in, fs::copy_options::overwrite_existing);
    Outcome outcome;
    for (int i = 0; i < 4; ++i) {
        const std::string command = "jpegtran -perfect -copy all -rotate 90 '" + in.string() +
                                    "' > '" + out.string() + "' 2> /dev/null";
        if (std::system(command.c_str()) != 0)
            return std::nullopt;
        if (i == 0)
            outcome.Change = PerCent(fs::file_size(out), fs::file_size(photo));
        fs::rename(out, in);
    }
    outcome.Back = bench::Read(in) == bench::Read(photo);
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rotate_bench PHOTO_FOLDER PICTURON_CLI\n";
        return 2;
    }
    const fs::path cli = fs::absolute(argv[2]);
    const std::vector<fs::path> set = bench::PhotosIn(argv[1]);
    const fs::path work = fs::temp_directory_path() / "picturon-rotate-bench";
    fs::remove_all(work);
    fs::create_directories(work);

    fs::path largest;
    long long largestPixels = 0;
    int back = 0, exact = 0, exactBack = 0;
    double least = 1e9, most = -1e9, exactLeast = 1e9, exactMost = -1e9;
    for (const auto& photo : set) {
        const std::string bytes = bench::Read(photo);
        const JpegHeader header = ReadJpegHeader(bytes);
        if (static_cast<long long>(header.Width) * header.Height > largestPixels) {
            largestPixels = static_cast<long long>(header.Width) * header.Height;
            largest = photo;
        }
        const Outcome ours = OurTurn(bytes);
        back += ours.Back;
        least = std::min(least, ours.Change);
        most = std::max(most, ours.Change);
        if (const auto theirs = ExactTurn(photo, work)) {
            ++exact;
            exactBack += theirs->Back;
            exactLeast = std::min(exactLeast, theirs->Change);
            exactMost = std::max(exactMost, theirs->Change);
        }
    }
    std::printf("%zu photos; one quarter turn changes the stored size by %+.4f to %+.4f %%, "
                "four give the bytes back for %d\n",
                set.size(), least, most, back);
    std::printf("jpegtran -perfect -copy all: exact for %d photos, one turn %+.1f to %+.1f %%, "
                "four give the bytes back for %d\n",
                exact, exactLeast, exactMost, exactBack);

    // One turn of the largest photo, each program the best of five runs, taking turns.
    const std::vector<std::string> cliArgs = {cli.string(), "--data-dir", (work / "data").string()};
    const auto runCli = [&](std::vector<std::string> rest) {
        std::vector<std::string> args = cliArgs;
        args.insert(args.end(), rest.begin(), rest.end());
        return bench::RunProgram(args);
    };
    runCli({"new", "Turn"});
    runCli({"add", "Turn", largest.string()});
    bench::Read(largest); // in the page cache for both
    bench::Finished ours{1e9, 0, 1e9}, jpegtran{1e9, 0, 1e9};
    for (int i = 0; i < 5; ++i) {
        bench::KeepBest(
            jpegtran, bench::RunProgram({"/usr/bin/jpegtran", "-rotate", "90", largest.string()}));
        bench::KeepBest(ours, runCli({"rotate", "Turn", "1", "right"}));
    }
    fs::remove_all(work);
    std::printf("turning %s (%.1f MP): picturon-cli rotate %.3f s, jpegtran -rotate 90 %.3f s: "
                "%.2f (target 1.50); processor time %.3f s against %.3f s: %.2f\n",
                largest.filename().c_str(), static_cast<double>(largestPixels) / 1e6, ours.Seconds,
                jpegtran.Seconds, ours.Seconds / jpegtran.Seconds, ours.CpuSeconds,
                jpegtran.CpuSeconds, ours.CpuSeconds / jpegtran.CpuSeconds);
    return 0;
}
