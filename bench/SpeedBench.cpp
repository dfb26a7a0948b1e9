// The jobs a user waits for, timed through picturon-cli on real photos, against what
// libjpeg-turbo alone needs for the same pictures, measured in the same run:
//   import: 72 photos added to a new gallery (stored bytes and a 48 x 48 thumbnail);
//     floor: each photo decoded at the DCT scale for 48 x 48 and one 48 x 48 encode;
//   publish: that gallery created in both languages; floor: each photo decoded at the
//     DCT scale for 800 x 600 and three encodes of the outputs' sizes, no resampling;
//   one 20-megapixel photo added, against one full decode of it;
//   the peak memory of publishing, against the size of the largest decoded photo.
// Both jobs run with 1 thread and with all cores, the floors in 1 and 2 processes.
//   speed_bench PHOTO_FOLDER PICTURON_CLI
//   speed_bench --floor import|publish PROCESSES PHOTO_FOLDER
//     only a floor, for timing it as a whole process beside a picturon-cli run.
#include "BenchFiles.h"
#include "Fit.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "ProgramRun.h"
#include "RasterMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace picturon;
namespace fs = std::filesystem;
using bench::Clock;
using bench::Corner;
using bench::Finished;
using bench::Read;
using bench::RunProgram;
using bench::Seconds;

namespace {

void PublishFloor(const fs::path& photo) {
    bench::PublishFloorWork(Read(photo));
}

void ImportFloor(const fs::path& photo) {
    const std::string bytes = Read(photo);
    const JpegHeader header = ReadJpegHeader(bytes);
    const Size thumb = FitSize(header.Width, header.Height, 48, 48);
    const Bitmap decoded = DecodeJpeg(
        bytes, CoveringScaleDenominator(header.Width, header.Height, thumb.Width, thumb.Height));
    EncodeJpeg(Corner(decoded, thumb), 90);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds per photo for work on every photo, shared by processes.
double Floor(const std::vector<fs::path>& photos, int processes,
             const std::function<void(const fs::path&)>& work) {
    const auto start = Clock::now();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            PrepareMemoryForPictures();
            for (std::size_t i = static_cast<std::size_t>(p); i < photos.size();
                 i += static_cast<std::size_t>(processes))
                work(photos[i]);
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    return Seconds(start) * 1000 / static_cast<double>(photos.size());
}

// 72 pictures, the set's photos in turn.
std::vector<fs::path> SeventyTwo(const std::vector<fs::path>& set) {
    std::vector<fs::path> photos;
    for (std::size_t i = 0; photos.size() < 72; ++i)
        photos.push_back(set[i % set.size()]);
    return photos;
}

int FloorOnly(const std::string& job, int processes, const fs::path& folder) {
    if ((job != "import" && job != "publish") || processes < 1) {
        std::cerr << "usage: speed_bench --floor import|publish PROCESSES PHOTO_FOLDER\n";
        return 2;
    }
    Floor(SeventyTwo(bench::PhotosIn(folder)), processes,
          job == "import" ? ImportFloor : PublishFloor);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--floor")
        return FloorOnly(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc != 3) {
        std::cerr << "usage: speed_bench PHOTO_FOLDER PICTURON_CLI\n";
        return 2;
    }
    const fs::path cli = fs::absolute(argv[2]);
    const std::vector<fs::path> set = bench::PhotosIn(argv[1]);
    const std::vector<fs::path> photos = SeventyTwo(set);
    // The largest for the single add.
    fs::path largest;
    long long largestPixels = 0;
    for (const auto& photo : set) {
        const JpegHeader header = ReadJpegHeader(Read(photo));
        if (static_cast<long long>(header.Width) * header.Height > largestPixels) {
            largestPixels = static_cast<long long>(header.Width) * header.Height;
            largest = photo;
        }
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    const fs::path work = fs::temp_directory_path() / "picturon-speed-bench";
    const auto cliRun = [&](const std::string& command, std::vector<std::string> rest) {
        std::vector<std::string> args = {cli.string(), "--data-dir", (work / "data").string(),
                                         command};
        args.insert(args.end(), rest.begin(), rest.end());
        return RunProgram(args);
    };
    // A warm run first, so every photo is in the page cache for all that follows.
    ImportFloor(photos.front());
    Floor(set, 1, [](const fs::path& photo) { Read(photo); });

    // Five rounds; each program run follows the floor it is compared with, so a machine
    // that gets slower or faster meanwhile shows in both. The figures are medians, the
    // ratios medians of each round's ratio.
    constexpr int Rounds = 5;
    std::vector<double> importMs[2], publishMs[2], importFloor[2], publishFloor[2];
    std::vector<double> importRatio[2], publishRatio[2];
    long publishPeak[2] = {0, 0};
    for (int round = 0; round < Rounds; ++round) {
        for (int run = 0; run < 2; ++run) {
            const std::string jobs = "--jobs=" + std::to_string(run == 0 ? 1 : cores);
            fs::remove_all(work);
            fs::create_directories(work);
            cliRun("new", {"Bench"});
            std::vector<std::string> add = {"Bench", jobs};
            for (const auto& photo : photos)
                add.push_back(photo.string());
            importFloor[run].push_back(Floor(photos, run + 1, ImportFloor));
            importMs[run].push_back(cliRun("add", add).Seconds * 1000 / 72);
            importRatio[run].push_back(importMs[run].back() / importFloor[run].back());
            publishFloor[run].push_back(Floor(photos, run + 1, PublishFloor));
            const Finished published =
                cliRun("create", {"Bench", jobs, "--out", (work / "site").string()});
            publishMs[run].push_back(published.Seconds * 1000 / 72);
            publishRatio[run].push_back(publishMs[run].back() / publishFloor[run].back());
            publishPeak[run] = std::max(publishPeak[run], published.PeakKilobytes);
        }
    }
    // One large photo added to an empty gallery, against one full decode of it.
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string largestBytes = Read(largest);
    double decode = 1e9, decodeCpu = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const std::clock_t cpu = std::clock();
        DecodeJpeg(largestBytes);
        decode = std::min(decode, Seconds(start));
        decodeCpu = std::min(decodeCpu, static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);
    }
    double addOne = 1e9, addOneCpu = 1e9;
    for (int i = 0; i < 3; ++i) {
        const std::string gallery = "One " + std::to_string(i);
        cliRun("new", {gallery});
        const Finished added = cliRun("add", {gallery, largest.string()});
        addOne = std::min(addOne, added.Seconds);
        addOneCpu = std::min(addOneCpu, added.CpuSeconds);
    }
    fs::remove_all(work);

    const double raster = static_cast<double>(largestPixels) * 3 / 1024;

    std::printf("%zu photos of the set, 72 pictures, %d cores, medians of %d rounds\n", set.size(),
                cores, Rounds);
    std::printf("%-34s %8s %8s\n", "ms per photo", "1 thread", "all");
    std::printf("%-34s %8.1f %8.1f\n", "import (picturon-cli add)", Median(importMs[0]),
                Median(importMs[1]));
    std::printf("%-34s %8.1f %8.1f\n", "publish (picturon-cli create)", Median(publishMs[0]),
                Median(publishMs[1]));
    std::printf("%-34s %8.1f %8.1f\n", "import floor, 1 / 2 processes", Median(importFloor[0]),
                Median(importFloor[1]));
    std::printf("%-34s %8.1f %8.1f\n", "publish floor, 1 / 2 processes", Median(publishFloor[0]),
                Median(publishFloor[1]));
    std::printf("publish, all cores / 2-process floor: %.2f (target 1.00)\n",
                Median(publishRatio[1]));
    std::printf("import, all cores / 2-process floor: %.2f (target 1.20)\n",
                Median(importRatio[1]));
    std::printf("publish, 1 thread / 1-process floor: %.2f; import: %.2f\n",
                Median(publishRatio[0]), Median(importRatio[0]));
    std::printf("adding %s (%.1f MP): %.3f s, one full decode %.3f s: %.2f (target 1.50); "
                "processor time %.3f s against %.3f s: %.2f\n",
                largest.filename().c_str(), static_cast<double>(largestPixels) / 1e6, addOne,
                decode, addOne / decode, addOneCpu, decodeCpu, addOneCpu / decodeCpu);
    std::printf("publish peak memory, 1 thread / all: %.0f / %.0f MB; one decoded %.1f MP photo "
                "%.0f MB: %.2f / %.2f rasters (target 3)\n",
                static_cast<double>(publishPeak[0]) / 1024,
                static_cast<double>(publishPeak[1]) / 1024,
                static_cast<double>(largestPixels) / 1e6, raster / 1024, publishPeak[0] / raster,
                publishPeak[1] / raster);
    return 0;
}
