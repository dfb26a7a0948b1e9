/*
 * Sets up the writing of a gallery's pages: it binds an output folder, its own or the create
 * run's, builds the PictureExport that writes into it and the page style chosen by the settings.
 * Before any page is written it plans every picture slot, keeping earlier pictures and starting
 * workers ahead; GeneratePage then hands each page and language to the style.
 */
#include "PageGenerator.h"

#include "HtmlText.h"
#include "PageStyles.h"

#include <algorithm>

namespace picturon {

namespace fs = std::filesystem;

// Members are built in declaration order, so OwnOutput_ exists before Output_ binds to it, and
// Export_ gets the bound folder.
PageGenerator::PageGenerator(Inputs inputs)
    : In_(std::move(inputs)), Target_(In_.Settings.TargetDirectory),
      OwnOutput_(std::make_unique<OutputFolder>(Target_)), Output_(*OwnOutput_),
      Export_(In_.Store, In_.GalleryId, Output_, In_.Settings, In_.Flags) {
    PlanPictures();
}

// OwnOutput_ stays empty: the caller's folder must outlive this generator.
PageGenerator::PageGenerator(Inputs inputs, OutputFolder& output)
    : In_(std::move(inputs)), Target_(output.Target()), Output_(output),
      Export_(In_.Store, In_.GalleryId, Output_, In_.Settings, In_.Flags) {
    PlanPictures();
}

PageGenerator::~PageGenerator() = default;

void PageGenerator::PlanPictures() {
    Style_ = MakePageStyle(In_.Settings.PageStyle, {In_, Output_, Export_});
    // Pages are written in page order, and the first language of a page exports its slots.
    std::vector<int> numbers;
    // Twelve slots a page: with 3 pages, numbers 1 to 36.
    for (int number = 1; number <= In_.PageCount * 12; ++number)
        numbers.push_back(number);
    // The earlier record is moved out of In_, and kept pictures are settled before MakeAhead
    // starts the workers.
    Export_.KeepFrom(std::move(In_.Earlier), numbers);
    Export_.MakeAhead(numbers, In_.Workers);
}

// Page 1 is the index file; page 3 in language 2 gives "pageB3.html", any other language
// "pageA3.html".
std::string PageGenerator::PageFileName(int page, int language) {
    if (page == 1)
        return IndexFileName(language);
    return std::string("page") + (language == 2 ? "B" : "A") + std::to_string(page) + ".html";
}

// Each problem once, in the order first reported.
std::vector<std::string> PageGenerator::Problems() const {
    std::vector<std::string> problems;
    for (const auto& problem : Export_.Problems())
        if (std::find(problems.begin(), problems.end(), problem) == problems.end())
            problems.push_back(problem);
    return problems;
}

std::vector<std::string> PageGenerator::Warnings() const {
    return Style_->Warnings();
}

void PageGenerator::GeneratePage(int page, int language) {
    Style_->Generate(page, language);
}

} // namespace picturon
