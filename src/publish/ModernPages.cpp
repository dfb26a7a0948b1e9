/*
 * Writes the modern page set of a gallery. For each page and language, Generate exports the page's
 * twelve slots, gathers each picture's texts, details and sizes, and writes one HTML file made of
 * head, picture grid, footer and an empty viewer dialog. The constructor checks the settings up
 * front and collects warnings about language names it does not know and colours too dark for black
 * text. Shared files (gallery.css, gallery.js and the site icon) are written the first time a page
 * needs them. Photo details are cached by picture number, so later pages and the second language
 * reuse them. Head reads SiteIcon_, so WriteSiteIcon must run before the page HTML is built.
 */
#include "ModernPages.h"

#include "ColorContrast.h"
#include "HtmlText.h"
#include "ImageError.h"
#include "OriginalsArchive.h"
#include "OutputManifest.h"
#include "PageFiles.h"
#include "PageLanguage.h"
#include "PhotoDetails.h"
#include "SiteAddress.h"
#include "SiteIcon.h"
#include "SystemColors.h"
#include "WholeNumber.h"

#include <cstdio>

namespace picturon {

namespace {

// A description of about what search results show.
constexpr std::size_t DescriptionLength = 150;
// The grid's column on a phone (two columns between the padding) and on wider screens,
// for the browser's choice of file.
constexpr const char* TileSizes = "(max-width: 40rem) calc(50vw - 1.05rem), 20rem";

// The value goes in as given, so callers escape it first.
std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Number(int value) {
    return std::to_string(value);
}

// A contrast of 4.5 shows as "4.5:1".
std::string Ratio(double contrast) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f:1", contrast);
    return text;
}

} // namespace

ModernPages::ModernPages(Parts parts)
    : In_(parts.Inputs), Output_(parts.Output), Pictures_(parts.Pictures) {
    CheckColors();
    const GallerySettings& s = In_.Settings;
    for (int language = 1; language <= 2; ++language) {
        // UseLanguage 1 publishes only language 1, so language 2 (3 - 2 = 1) is skipped;
        // UseLanguage 2 skips language 1 the same way.
        if (s.UseLanguage == 3 - language)
            continue; // not published
        const std::string& name = language == 1 ? s.Language1 : s.Language2;
        // A language left unnamed is the program's; a name typed but not known is a slip.
        if (name.empty() || !LanguageOfName(name).Code.empty())
            continue;
        // Only a warning: the page is still written, with whatever LanguageOfPage falls back to.
        Warnings_.push_back("The modern pages of language " + Number(language) +
                            " cannot tell browsers and screen readers their language: \"" + name +
                            "\" is no language name Picturon knows. Type its name or code "
                            "(such as \"English\" or \"en\") as \"Language name\" of language " +
                            Number(language) + " on the Translations page.");
    }
}

// language must be 1 or 2, as it indexes the two program languages.
PageLanguage ModernPages::LanguageOf(int language) const {
    const GallerySettings& s = In_.Settings;
    return LanguageOfPage(language == 1 ? s.Language1 : s.Language2,
                          In_.ProgramLanguages[language - 1]);
}

void ModernPages::CheckColors() {
    const GallerySettings& s = In_.Settings;
    // Named as the Colors page names them, so the remark says what to change.
    const struct {
        const char* Name;
        std::int32_t Value;
    } colors[] = {{"Title bar", s.TopColor},
                  {"Page links and small pictures", s.LeftColor},
                  {"Picture area", s.CenterColor},
                  {"Bottom bar", s.BottomColor}};
    for (const auto& color : colors) {
        // System colours are resolved to real values first, so every region is judged by what the
        // visitor actually sees.
        const Rgb rgb = ResolveColor(color.Value);
        const double contrast = ContrastRatio(rgb, Rgb{0, 0, 0});
        // Only a warning; Head still puts the text colour from TextColorOn on that region.
        if (contrast < ReadableContrast)
            Warnings_.push_back(std::string("The color ") + CssColor(rgb) + " of \"" + color.Name +
                                "\" on the Colors page is too dark for black text (contrast " +
                                Ratio(contrast) + ", " + Ratio(ReadableContrast) +
                                " needed to read it well): the modern pages show white text on "
                                "it (contrast " +
                                Ratio(ContrastRatio(rgb, TextColorOn(rgb))) +
                                "). Choose a lighter color there for black text.");
    }
}

void ModernPages::Generate(int page, int language) {
    const std::string folder = "page" + Number(page);
    std::vector<Picture> pictures;
    // Every page has twelve slots, and picture numbers run across pages: page 3, slot 5 is picture
    // 29, read from section "Pic29". SlotDone is called for every slot, empty or not.
    for (int slot = 1; slot <= 12; ++slot) {
        if (In_.SlotDone)
            In_.SlotDone();
        const int number = (page - 1) * 12 + slot;
        // A slot that exports nothing is left out of the grid. Later pictures keep their own slot
        // number, so their ids and file names do not shift.
        if (!Pictures_.ExportSlot(folder, slot, number))
            continue;
        Picture picture;
        picture.Slot = slot;
        picture.Number = number;
        const std::string section = "Pic" + Number(number);
        const std::string suffix = Number(language);
        picture.Title = In_.Texts.ReadString(section, "Title" + suffix, "");
        // Without a title the alt text is the file name, for example "Image5.jpg" for slot 5.
        picture.Alt = picture.Title.empty() ? "Image" + Number(slot) + ".jpg" : picture.Title;
        picture.Description = In_.Texts.ReadStrings(section, "Description" + suffix);
        if (In_.Settings.PhotoDetails) {
            // An empty line is cached too when the store has no picture, so the store is asked
            // once per number in a run.
            auto known = Details_.find(number);
            if (known == Details_.end()) {
                const auto stored = In_.Store.PictureForPage(In_.GalleryId, number);
                known = Details_.emplace(number, stored ? PhotoDetailsLine(*stored) : "").first;
            }
            picture.Details = known->second;
        }
        // Without sizes the picture keeps its default Size.
        if (const auto size = Pictures_.SlotSizes(number))
            picture.Size = *size;
        pictures.push_back(std::move(picture));
    }
    // The check makes only the first page of a run write these shared files.
    if (!Output_.WrittenThisRun("gallery.css"))
        Output_.Write("gallery.css", GalleryCss);
    if (!Output_.WrittenThisRun("gallery.js"))
        Output_.Write("gallery.js", GalleryJs);
    Pictures_.BackgroundPicture();
    // SiteIcon_ stays empty until the first page writes the icon; from then on every Head links
    // it.
    if (SiteIcon_.empty())
        WriteSiteIcon();
    // Footer follows the grid that PageHtml leaves open, "</div>" closes the sheet opened in
    // PageHtml, and the viewer sits outside the sheet.
    Output_.Write(PageGenerator::PageFileName(page, language),
                  PageHtml(page, language, pictures) + Footer(page, language) + "</div>\n" +
                      Viewer(language) + "</body>\n</html>\n");
}

void ModernPages::WriteSiteIcon() {
    // Every page names the icon, and browsers ask for one anyway: without a picture to
    // make it from, a drawn one.
    std::string icon;
    // Pictures beyond the published pages are not used. The first picture with content is the only
    // one tried: the loop stops after it even if it yields no icon.
    for (const auto& [number, state] : In_.Store.PictureStates(In_.GalleryId)) {
        if (number > In_.PageCount * 12)
            break;
        if (!state.HasPicture)
            continue;
        if (const auto stored = In_.Store.PictureForPage(In_.GalleryId, number);
            stored && !stored->empty()) {
            // A picture that cannot be read leaves icon empty, which brings in the drawn icon
            // below.
            try {
                icon = SiteIconFromJpeg(*stored);
            } catch (const EImageError&) {
                // The picture itself is reported as left out.
            }
        }
        break;
    }
    Output_.Write(SiteIconName, icon.empty() ? DrawnSiteIcon() : icon);
    // The name is set whether the icon came from a picture or was drawn.
    SiteIcon_ = SiteIconName;
}

std::string ModernPages::Head(int page, int language, const std::vector<Picture>& pictures) const {
    const GallerySettings& s = In_.Settings;
    const PageLanguage lang = LanguageOf(language);
    const PageWords& words = WordsFor(lang.Code);
    const std::string& typedTitle = language == 1 ? s.Title1 : s.Title2;
    // Escaped once here and reused for the title element and the sharing tags.
    const std::string title = HtmlTextEscape(typedTitle.empty() ? words.Gallery : typedTitle);

    std::string html = "<!DOCTYPE html>\n<html" + Attribute("lang", lang.Code) + " dir=\"" +
                       (lang.RightToLeft ? "rtl" : "ltr") + "\">\n<head>\n";
    html += "<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"generator\" content=\"Picturon\">\n";
    html += "<title>" + title;
    // A gallery of five pages shows "(2/5)" after the title on page 2.
    if (In_.PageCount > 1)
        html += " (" + Number(page) + "/" + Number(In_.PageCount) + ")";
    html += "</title>\n";

    // What a search result or a shared link says of the page: its first picture's text,
    // else the gallery's title with the titles of the page's pictures.
    std::string description;
    // The first picture's description lines, joined with spaces, come first; its title is the next
    // choice; the gallery title with the picture titles is the last.
    if (!pictures.empty())
        for (const auto& line : pictures.front().Description)
            description += (description.empty() ? "" : " ") + line;
    if (description.empty() && !pictures.empty())
        description = pictures.front().Title;
    if (description.empty()) {
        description = typedTitle.empty() ? words.Gallery : typedTitle;
        // The length is checked before each title is added, so the list can pass DescriptionLength
        // by the title that crosses it.
        std::string titles;
        for (const Picture& p : pictures)
            if (!p.Title.empty() && titles.size() < DescriptionLength)
                titles += (titles.empty() ? "" : ", ") + p.Title;
        if (!titles.empty())
            description += ": " + titles;
    }
    const auto meta = [&html](const char* kind, const char* name, const std::string& value) {
        html += std::string("<meta ") + kind + "=\"" + name + "\" content=\"" + value + "\">\n";
    };
    meta("name", "description", HtmlTextEscape(description));

    // Links that leave the site (shared, indexed) are absolute; without the site's address
    // there are no language alternates, as search engines take only absolute ones.
    const auto address = [&s](const std::string& file) {
        // With a site address, the absolute address is escaped as a whole. Without one, the bare
        // file name is used as it stands.
        return s.SiteAddress.empty() ? file : HtmlTextEscape(SiteFileAddress(s.SiteAddress, file));
    };
    // Alternates appear only when both languages are published and a site address is given. A
    // language with a name Picturon does not know gets no alternate.
    if (s.UseLanguage == 0 && !s.SiteAddress.empty())
        for (int n = 1; n <= 2; ++n)
            if (const PageLanguage other = LanguageOfName(n == 1 ? s.Language1 : s.Language2);
                !other.Code.empty())
                html += "<link rel=\"alternate\"" + Attribute("hreflang", other.Code) +
                        Attribute("href", address(PageGenerator::PageFileName(page, n))) + ">\n";
    if (!s.SiteAddress.empty())
        html += "<link rel=\"canonical\"" +
                Attribute("href", address(PageGenerator::PageFileName(page, language))) + ">\n";
    if (!SiteIcon_.empty())
        html += "<link rel=\"icon\"" + Attribute("href", SiteIcon_) + " sizes=\"32x32\">\n";

    // Sharing tags go on page 1 only, and only when it has a picture. Their image is the big file
    // of the first shown slot.
    if (page == 1 && !pictures.empty()) {
        // What a link to the gallery shows where it is shared: the title and first picture.
        const Picture& first = pictures.front();
        const std::string big = address("page1/Image" + Number(first.Slot) + "_org.jpg");
        meta("property", "og:type", "website");
        if (!s.SiteAddress.empty())
            meta("property", "og:url", address(PageGenerator::PageFileName(page, language)));
        meta("property", "og:title", title);
        meta("property", "og:description", HtmlTextEscape(description));
        meta("property", "og:image", big);
        meta("property", "og:image:width", Number(first.Size.BigWidth));
        meta("property", "og:image:height", Number(first.Size.BigHeight));
        meta("property", "og:image:alt", HtmlTextEscape(first.Alt));
        meta("property", "og:locale", lang.Code);
        meta("name", "twitter:card", "summary_large_image");
        meta("name", "twitter:title", title);
        meta("name", "twitter:description", HtmlTextEscape(description));
        meta("name", "twitter:image", big);
        meta("name", "twitter:image:alt", HtmlTextEscape(first.Alt));
    }

    // Each region becomes a pair of custom properties, its colour and the text colour readable on
    // it, such as "--top:...;--top-text:...;".
    const auto region = [](const char* name, std::int32_t value) {
        const Rgb color = ResolveColor(value);
        return std::string("--") + name + ":" + CssColor(color) + ";--" + name +
               "-text:" + CssColor(TextColorOn(color)) + ";";
    };
    // Colours left to the system follow the visitor's light or dark scheme; chosen ones stay.
    const struct {
        const char* Name;
        std::int32_t Value;
        const char* Dark;
    } regions[] = {{"page", s.BackgroundColor, "#121212"},
                   {"top", s.TopColor, "#1e1e1e"},
                   {"left", s.LeftColor, "#2a2a2a"},
                   {"center", s.CenterColor, "#181818"},
                   {"bottom", s.BottomColor, "#1e1e1e"}};
    std::string light, dark;
    for (const auto& r : regions) {
        light += region(r.Name, r.Value);
        // Only regions left to the system get dark-scheme values; chosen colours look the same in
        // both schemes.
        if (IsSystemColor(r.Value))
            dark += std::string("--") + r.Name + ":" + r.Dark + ";--" + r.Name + "-text:#ececec;";
    }
    // The colour-scheme tag appears only when at least one region can switch.
    if (!dark.empty())
        html += "<meta name=\"color-scheme\" content=\"light dark\">\n";
    // The tile ratio comes from the small picture limits, for example "400/300". The max with 1
    // keeps a 0 out of the ratio.
    const int smallWidth = WholeNumber(s.MaxSmallWidth, "Max small width");
    const int smallHeight = WholeNumber(s.MaxSmallHeight, "Max small height");
    html += "<style>:root{" + light + "--ratio:" + Number(std::max(smallWidth, 1)) + "/" +
            Number(std::max(smallHeight, 1)) + ";";
    if (s.Maximized)
        html += "--width:none;";
    // Only with a picture background that has content; "bgPic.jpg" is the name this uses for it.
    if (s.Background == 1 && !s.BackgroundPicture.Empty())
        html += "--page-picture:url(\"bgPic.jpg\");";
    html += "}";
    if (!dark.empty())
        html += "@media (prefers-color-scheme: dark){:root{" + dark + "}}";
    // What the first screen needs comes with the page; the rest (the viewer, hover and
    // focus looks) follows without holding the page back, switched on by gallery.js.
    html += std::string(GalleryCriticalCss) + "</style>\n";
    // A print-only stylesheet does not hold the page back. The noscript copy loads it normally
    // when scripts are off.
    html += "<link rel=\"stylesheet\" href=\"gallery.css\" media=\"print\">\n"
            "<noscript><link rel=\"stylesheet\" href=\"gallery.css\"></noscript>\n"
            "<script src=\"gallery.js\" defer></script>\n</head>\n";
    return html;
}

std::string ModernPages::PageHtml(int page, int language,
                                  const std::vector<Picture>& pictures) const {
    const GallerySettings& s = In_.Settings;
    const PageLanguage lang = LanguageOf(language);
    const PageWords& words = WordsFor(lang.Code);
    const std::string& typedTitle = language == 1 ? s.Title1 : s.Title2;
    const std::string& pageWord = language == 1 ? s.PageWord1 : s.PageWord2;
    const std::string folder = "page" + Number(page);

    std::string html = Head(page, language, pictures);
    // Both looks may apply, giving class "centered framed".
    std::string classes = s.CenterAlign ? "centered" : "";
    if (s.PictureFrame == 2)
        classes += classes.empty() ? "framed" : " framed";
    html += "<body" + (classes.empty() ? "" : Attribute("class", classes)) + ">\n";
    html += "<a class=\"skip\" href=\"#pictures\">" + HtmlTextEscape(words.Skip) + "</a>\n";
    html += "<div class=\"sheet\">\n";
    html += "<header class=\"top\"><h1 dir=\"auto\">" +
            HtmlTextEscape(typedTitle.empty() ? words.Gallery : typedTitle) + "</h1></header>\n";
    // A single page gets no page list.
    if (In_.PageCount > 1) {
        const std::string label = HtmlTextEscape(pageWord.empty() ? words.Pages : pageWord);
        html += "<nav class=\"pages\"" + Attribute("aria-label", label) + ">";
        // The visible label appears only when the user typed a page word; otherwise the program's
        // word serves only as the list's accessible name.
        if (!pageWord.empty())
            html += "<span class=\"label\" aria-hidden=\"true\" dir=\"auto\">" + label + "</span>";
        html += "<ol>";
        for (int q = 1; q <= In_.PageCount; ++q)
            html += "<li><a" + Attribute("href", PageGenerator::PageFileName(q, language)) +
                    (q == page ? " aria-current=\"page\"" : "") + ">" + Number(q) + "</a></li>";
        html += "</ol></nav>\n";
    }

    // The skip link's target; tabindex -1 lets it take focus when the link is followed.
    html += "<main id=\"pictures\" tabindex=\"-1\">\n<ul class=\"grid\">\n";
    // The first picture is what the first screen waits for; the others load as they come
    // into view.
    int shown = 0;
    for (const Picture& p : pictures) {
        // Each tile names four files from this base: "page2/Image5" gives .jpg, .webp, _org.jpg
        // and _org.webp.
        const std::string name = folder + "/Image" + Number(p.Slot);
        const std::string alt = HtmlTextEscape(p.Alt);
        html += "<li class=\"tile\"" + Attribute("id", "picture-" + Number(p.Slot)) + ">";
        html += "<a class=\"pic\"" + Attribute("href", name + "_org.jpg") +
                Attribute("data-webp", name + "_org.webp") +
                Attribute("data-width", Number(p.Size.BigWidth)) +
                Attribute("data-height", Number(p.Size.BigHeight)) + "><picture>";
        // Width descriptors of the page and big files let the browser choose by the tile width
        // that TileSizes gives.
        html += "<source type=\"image/webp\"" +
                Attribute("srcset", name + ".webp " + Number(p.Size.PageWidth) + "w, " + name +
                                        "_org.webp " + Number(p.Size.BigWidth) + "w") +
                Attribute("sizes", TileSizes) + ">";
        // shown starts at 0, so only the first tile is fetched with high priority and every later
        // one loads lazily.
        html += "<img" + Attribute("src", name + ".jpg") +
                Attribute("srcset", name + ".jpg " + Number(p.Size.PageWidth) + "w, " + name +
                                        "_org.jpg " + Number(p.Size.BigWidth) + "w") +
                Attribute("sizes", TileSizes) + Attribute("width", Number(p.Size.PageWidth)) +
                Attribute("height", Number(p.Size.PageHeight)) + Attribute("alt", alt) +
                (shown++ == 0 ? " fetchpriority=\"high\"" : " loading=\"lazy\"") +
                " decoding=\"async\"></picture></a>";
        html += "<div class=\"caption\">";
        if (!p.Title.empty())
            html += "<p class=\"title\" dir=\"auto\">" + HtmlTextEscape(p.Title) + "</p>";
        if (!p.Description.empty()) {
            html += "<p class=\"description\" dir=\"auto\">";
            // Each stored description line becomes its own line, joined by <br>.
            for (std::size_t i = 0; i < p.Description.size(); ++i)
                html += (i ? "<br>" : "") + HtmlTextEscape(p.Description[i]);
            html += "</p>";
        }
        if (!p.Details.empty())
            html += "<p class=\"details\">" + HtmlTextEscape(p.Details) + "</p>";
        html += "</div></li>\n";
    }
    html += "</ul>\n</main>\n";
    return html;
}

std::string ModernPages::Viewer(int language) const {
    const GallerySettings& s = In_.Settings;
    const PageWords& words = WordsFor(LanguageOf(language).Code);
    const std::string& closeWord = language == 1 ? s.CloseWord1 : s.CloseWord2;
    // The dialog starts hidden, with empty counter, picture and captions; nothing here fills them.
    std::string html = "<div class=\"viewer\" id=\"viewer\" role=\"dialog\" aria-modal=\"true\" "
                       "aria-labelledby=\"viewer-title\" hidden>\n";
    html += "<p class=\"counter\"></p>\n";
    html += "<figure><picture><source type=\"image/webp\"><img alt=\"\"></picture>"
            "<figcaption><h2 id=\"viewer-title\" dir=\"auto\"></h2>"
            "<p class=\"description\" dir=\"auto\"></p><p class=\"details\"></p></figcaption>"
            "</figure>\n";
    html += "<button type=\"button\" class=\"prev\"" +
            Attribute("aria-label", HtmlTextEscape(words.Previous)) +
            "><span aria-hidden=\"true\">&#8249;</span></button>\n";
    html += "<button type=\"button\" class=\"next\"" +
            Attribute("aria-label", HtmlTextEscape(words.Next)) +
            "><span aria-hidden=\"true\">&#8250;</span></button>\n";
    html += "<button type=\"button\" class=\"close\"" +
            Attribute("aria-label", HtmlTextEscape(closeWord.empty() ? words.Close : closeWord)) +
            "><span aria-hidden=\"true\">&#215;</span></button>\n";
    html += "</div>\n";
    return html;
}

std::string ModernPages::Footer(int page, int language) {
    const GallerySettings& s = In_.Settings;
    const std::string& copyright = language == 1 ? s.Copyright1 : s.Copyright2;
    const std::string& languageWord = language == 1 ? s.LanguageWord1 : s.LanguageWord2;
    std::string html = "<footer class=\"bottom\">\n";
    // The language links appear only when both languages are published.
    if (s.UseLanguage == 0) {
        const PageWords& words = WordsFor(LanguageOf(language).Code);
        const std::string label =
            HtmlTextEscape(languageWord.empty() ? words.Languages : languageWord);
        html += "<nav class=\"languages\"" + Attribute("aria-label", label) + ">";
        if (!languageWord.empty())
            html += "<span class=\"label\" aria-hidden=\"true\" dir=\"auto\">" + label + "</span>";
        html += "<ul>";
        for (int n = 1; n <= 2; ++n) {
            const std::string& name = n == 1 ? s.Language1 : s.Language2;
            // hreflang and lang are added only when the language has a known code, so an unknown
            // name makes a plain link.
            const std::string code = LanguageOf(n).Code;
            const int icon = n == 1 ? s.LanguageIcon1 : s.LanguageIcon2;
            html += "<li><a" + Attribute("href", PageGenerator::PageFileName(page, n));
            if (!code.empty())
                html += Attribute("hreflang", code) + Attribute("lang", code);
            if (n == language)
                html += " aria-current=\"true\"";
            html += ">";
            // Icon 0 means none. Otherwise the icon is exported through Pictures_ before the page
            // names "Language1.jpg" or "Language2.jpg".
            if (icon != 0) {
                Pictures_.LanguageIcon(n);
                html += "<img" + Attribute("src", "Language" + Number(n) + ".jpg") +
                        " width=\"27\" height=\"17\" alt=\"\">";
            }
            // A language without a name is still a link: its number names it.
            html += "<span dir=\"auto\">" + HtmlTextEscape(name.empty() ? Number(n) : name) +
                    "</span></a></li>";
        }
        html += "</ul></nav>\n";
    }
    // The download link appears only when an originals size is set, and its words include that
    // size.
    if (In_.OriginalsSize)
        html += "<p class=\"download\"><a" + Attribute("href", OriginalsArchiveName) +
                " download type=\"application/zip\">" +
                HtmlTextEscape(OriginalsLinkText(*In_.OriginalsSize, LanguageOf(language).Code)) +
                "</a></p>\n";
    if (!copyright.empty())
        html +=
            "<p class=\"copyright\" dir=\"auto\">&copy; " + HtmlTextEscape(copyright) + "</p>\n";
    html += "</footer>\n";
    return html;
}

} // namespace picturon
