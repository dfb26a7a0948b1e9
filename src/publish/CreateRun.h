#pragma once

#include "PageGenerator.h"

#include <filesystem>
#include <functional>

namespace picturon {

// The create run: empties the target folder of an earlier output and writes every
// page in every published language, page by page, language 1 before language 2.
class CreateRun {
public:
    struct Inputs {
        PageGenerator::Inputs Pages;
        std::function<void(int percent)> Progress;
        // Opens the index page in the browser when "Autostart" is set.
        std::function<void(const std::filesystem::path& page)> OpenPage;
        std::filesystem::path HomeFolder; // refused as a target, like "/"
    };

    explicit CreateRun(Inputs inputs) : In_(std::move(inputs)) {}

    // Returns what was left out (rows without a stored picture), one line each.
    std::vector<std::string> Run();

    // Removes what a create run writes (index*.html, page[AB]*.html, page1 to page6,
    // frame, tn_blank.jpg, bgPic.jpg, Language1.jpg, Language2.jpg) and nothing else.
    static void ClearOutput(const std::filesystem::path& target);

private:
    Inputs In_;
};

} // namespace picturon
