// Creating a 72-photo gallery again through picturon-cli, against its full create,
// measured in the same run: unchanged, and after one picture's title changed (with the
// files the second run rewrote counted).
//   incremental_bench PHOTO_FOLDER PICTURON_CLI
#include "BenchFiles.h"
#include "ProgramRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using bench::RunProgram;

namespace {

// Every file of the site with its bytes and time stamp: a file rewritten with the same
// bytes still counts as rewritten.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Site(const fs::path& folder) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files[entry.path().lexically_relative(folder).string()] = {bench::Read(entry.path()),
                                                                       entry.last_write_time()};
    return files;
}

int Rewritten(const fs::path& folder, const decltype(Site({}))& before) {
    int rewritten = 0;
    for (const auto& [name, file] : Site(folder)) {
        const auto earlier = before.find(name);
        rewritten += earlier == before.end() || earlier->second != file;
    }
    return rewritten;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: incremental_bench PHOTO_FOLDER PICTURON_CLI\n";
        return 2;
    }
    const fs::path cli = fs::absolute(argv[2]);
    const std::vector<fs::path> set = bench::PhotosIn(argv[1]);
    const fs::path work = fs::temp_directory_path() / "picturon-incremental-bench";
    const fs::path site = work / "site";
    fs::remove_all(work);
    fs::create_directories(work);
    const auto cliRun = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {cli.string(), "--data-dir", (work / "data").string()});
        return RunProgram(args).Seconds;
    };
    cliRun({"new", "Bench"});
    std::vector<std::string> add = {"add", "Bench"};
    for (std::size_t i = 0; add.size() < 74; ++i)
        add.push_back(set[i % set.size()].string());
    cliRun(add);
    cliRun({"set", "Bench", "Gallery", "Target directory", site.string()});

    // Best of two full runs into an empty folder, then best of three of each kind again.
    double full = 1e9, unchanged = 1e9, title = 1e9;
    for (int i = 0; i < 2; ++i) {
        fs::remove_all(site);
        full = std::min(full, cliRun({"create", "Bench"}));
    }
    for (int i = 0; i < 3; ++i)
        unchanged = std::min(unchanged, cliRun({"create", "Bench"}));
    int rewritten = 0;
    for (int i = 0; i < 3; ++i) {
        cliRun({"set", "Bench", "Pic5", "Title1", "Harbour " + std::to_string(i)});
        const auto before = Site(site);
        title = std::min(title, cliRun({"create", "Bench"}));
        rewritten = std::max(rewritten, Rewritten(site, before));
    }
    fs::remove_all(work);

    std::printf("72 pictures from %zu photos: full create %.2f s\n", set.size(), full);
    std::printf("create of the unchanged gallery: %.3f s, %.3f of the full create (target 0.05)\n",
                unchanged, unchanged / full);
    std::printf("create after one title changed: %.3f s, %.3f of the full create (target 0.10), "
                "%d files rewritten (target 3)\n",
                title, title / full, rewritten);
    return 0;
}
