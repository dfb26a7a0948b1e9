// Publishes a 72-picture gallery (six pages, both languages) of real photos and
// compares the time per picture with what libjpeg-turbo alone needs for the same
// pictures: decoding each photo at its best DCT scale and encoding the three outputs.
// Then publishes it again with the modern page style (WebP beside JPEG) and compares.
//   publish_bench PHOTO_FOLDER     (photos of at least 12 megapixels are used)
#include "BenchFiles.h"
#include "CreateRun.h"
#include "Fit.h"
#include "GalleryStore.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "RasterMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

using namespace picturon;
namespace fs = std::filesystem;
using bench::Clock;
using bench::Read;
using bench::Seconds;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: publish_bench PHOTO_FOLDER\n";
        return 2;
    }
    PrepareMemoryForPictures();
    std::vector<std::string> photos;
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".jpg")
            continue;
        std::string bytes = Read(entry.path());
        const JpegHeader header = ReadJpegHeader(bytes);
        if (static_cast<long long>(header.Width) * header.Height >= 12'000'000)
            photos.push_back(std::move(bytes));
    }
    if (photos.empty()) {
        std::cerr << "no photo of 12 megapixels or more in " << argv[1] << "\n";
        return 1;
    }

    const fs::path work = fs::temp_directory_path() / "picturon-publish-bench";
    fs::remove_all(work);
    fs::create_directories(work / "site");
    TSQLiteDatabase db(work / "Picturon.db");
    GalleryStore store(db);
    store.EnsureTables();
    store.InsertGallery("1.5", "Bench");
    TMegaIni texts;
    for (int number = 1; number <= 72; ++number) {
        const std::string& photo = photos[static_cast<std::size_t>(number - 1) % photos.size()];
        TJPEGImage picture;
        picture.LoadFromBytes(photo);
        TJPEGImage thumb;
        FitJpeg(picture, thumb, 48, 48);
        store.StorePictureRow("1.5", number, photo, thumb.SaveToBytes());
        texts.WriteString("Pic" + std::to_string(number), "Title1",
                          "Photo " + std::to_string(number));
    }

    GallerySettings settings;
    settings.TargetDirectory = (work / "site").string();
    const auto start = Clock::now();
    CreateRun({{store, "1.5", texts, settings, 6, {}, {}, {}}, {}, {}, {}}).Run();
    const double publish = Seconds(start) * 1000 / 72;

    // The modern page style: WebP beside every JPEG, with the same workers.
    GallerySettings modern = settings;
    modern.PageStyle = 1;
    modern.TargetDirectory = (work / "modern").string();
    const auto modernStart = Clock::now();
    CreateRun({{store, "1.5", texts, modern, 6, {}, {}, {}}, {}, {}, {}}).Run();
    const double publishModern = Seconds(modernStart) * 1000 / 72;
    // What a folder holds, or its files of one kind.
    const auto bytes = [](const fs::path& folder, const std::string& extension = "") {
        std::uintmax_t total = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() &&
                (extension.empty() || entry.path().extension() == extension))
                total += entry.file_size();
        return total;
    };

    // libjpeg-turbo alone: the best-scale decode and the three encodes of every picture.
    const auto reference = Clock::now();
    for (int number = 1; number <= 72; ++number) {
        bench::PublishFloorWork(photos[static_cast<std::size_t>(number - 1) % photos.size()]);
    }
    const double floor = Seconds(reference) * 1000 / 72;
    std::printf("%zu photos of 12 MP or more, 72 pictures, 6 pages, 2 languages\n", photos.size());
    std::printf("publish: %.1f ms per picture\nlibjpeg-turbo alone: %.1f ms per picture\nratio: "
                "%.2f (target 1.30)\n",
                publish, floor, publish / floor);
    std::printf("modern pages: %.1f ms per picture, %.2f x classic (target at most 1.40)\n"
                "bytes written: classic %ju, modern %ju (WebP %ju, which browsers that show "
                "WebP load instead of the JPEGs)\n",
                publishModern, publishModern / publish, bytes(work / "site"),
                bytes(work / "modern"), bytes(work / "modern", ".webp"));
    fs::remove_all(work);
    return 0;
}
