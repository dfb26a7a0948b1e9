#pragma once

#include "PageLanguage.h"
#include "PageStyle.h"

#include <map>
#include <string>
#include <vector>

namespace picturon {

// The modern page style: the same pages, pictures and texts as the classic one, as a
// responsive grid with a picture viewer, WebP beside JPEG in two sizes, language and
// sharing tags, and a skip link. Every text shows as typed, as text. Works without its
// script (each thumbnail links to its enlarged picture) and from disk.
class ModernPages : public PageStyle {
public:
    explicit ModernPages(Parts parts);

    // Writes the page of that number and language, the pictures it shows, and the style
    // sheet and script the first time.
    void Generate(int page, int language) override;

    // Colours whose black text would be hard to read, languages the pages cannot name.
    std::vector<std::string> Warnings() const override { return Warnings_; }

private:
    struct Picture {
        int Slot = 0, Number = 0;
        std::string Title, Alt;
        std::vector<std::string> Description; // its lines
        std::string Details;
        PictureExport::Sizes Size;
    };
    std::string PageHtml(int page, int language, const std::vector<Picture>& pictures) const;
    std::string Head(int page, int language, const std::vector<Picture>& pictures) const;
    // The language switch and copyright; writes the flags it shows.
    std::string Footer(int page, int language);
    // The picture viewer the script opens, hidden until then.
    std::string Viewer(int language) const;
    void CheckColors();
    // The language a page of that language says it is in: its name's, else the program's.
    PageLanguage LanguageOf(int language) const;
    // The site's icon, made from the first picture of the gallery, else drawn.
    void WriteSiteIcon();

    const PageGenerator::Inputs& In_;
    OutputFolder& Output_;
    PictureExport& Pictures_;
    std::vector<std::string> Warnings_;
    std::map<int, std::string> Details_; // by number: read once for both languages
    std::string SiteIcon_;               // the icon's file once written, for the pages
};

} // namespace picturon
