#include "CreateRun.h"

#include "Errors.h"
#include "HtmlText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace picturon {

namespace fs = std::filesystem;

namespace {

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a create run writes: index.html, index2.html, page[AB]<n>.html, the page folders
// page1 to page6, frame, tn_blank.jpg, bgPic.jpg, Language1.jpg and Language2.jpg.
bool IsOutput(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    const std::string_view n = name;
    std::error_code error;
    if (entry.is_directory(error) && !entry.is_symlink(error))
        return n == "frame" ||
               (n.size() == 5 && n.starts_with("page") && n[4] >= '1' && n[4] <= '6');
    if (n == "tn_blank.jpg" || n == "bgPic.jpg" || n == "Language1.jpg" || n == "Language2.jpg")
        return true;
    if (!n.ends_with(".html"))
        return false;
    const std::string_view stem = n.substr(0, n.size() - 5);
    if (stem.starts_with("index"))
        return AllDigits(stem.substr(5));
    return stem.size() > 5 && stem.starts_with("page") && (stem[4] == 'A' || stem[4] == 'B') &&
           AllDigits(stem.substr(5));
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return !b.empty() && fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

} // namespace

void CreateRun::ClearOutput(const fs::path& target) {
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(target, error); !error && it != fs::directory_iterator();
         it.increment(error))
        if (IsOutput(*it))
            doomed.push_back(it->path());
    for (const auto& path : doomed)
        fs::remove_all(path);
}

std::vector<std::string> CreateRun::Run() {
    const GallerySettings& s = In_.Pages.Settings;
    const fs::path target = s.TargetDirectory;
    if (target.empty())
        throw Error("No target folder is set for the gallery.");
    if (SameFolder(target, "/") || SameFolder(target, In_.HomeFolder))
        throw Error("The gallery cannot be written into \"" + target.string() +
                    "\": choose a folder of its own.");

    ClearOutput(target);
    std::error_code error;
    fs::create_directory(target, error);

    const int languages = s.UseLanguage == 0 ? 2 : 1;
    const double step = 100.0 / (std::max(In_.Pages.PageCount, 1) * 12 * languages);
    int slots = 0;
    if (In_.Progress)
        In_.Progress(0);
    PageGenerator::Inputs pages = In_.Pages;
    pages.SlotDone = [&] {
        ++slots;
        if (In_.Progress)
            In_.Progress(std::min(100, static_cast<int>(step * slots)));
    };
    PageGenerator generator(pages);
    for (int page = 1; page <= In_.Pages.PageCount; ++page) {
        if (s.UseLanguage != 2)
            generator.GeneratePage(page, 1);
        if (s.UseLanguage != 1)
            generator.GeneratePage(page, 2);
    }
    if (In_.Progress)
        In_.Progress(100);
    if (s.Autostart && In_.OpenPage)
        In_.OpenPage(target / IndexFileName(s.UseLanguage == 2 ? 2 : 1));
    return generator.Problems();
}

} // namespace picturon
