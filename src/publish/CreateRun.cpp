/*
 * Runs one publishing pass of a gallery into its target folder. For gathers inputs from a Gallery;
 * Run checks the settings and the target, asks before writing into a folder with foreign files,
 * then builds the originals archive, every page in each published language and an optional sitemap
 * through one OutputFolder. Progress is counted per picture slot, and cancelling is checked at the
 * same points by throwing. On failure the output is settled and the generator's digests still
 * noted; on success a run record is written, and counts of pictures, pages and warnings are kept.
 */
#include "CreateRun.h"

#include "FlagPictures.h"
#include "HtmlText.h"
#include "NewGalleryDefaults.h"
#include "OrderedWork.h"
#include "OriginalsArchive.h"
#include "OutputFolder.h"
#include "OutputManifest.h"
#include "PageGenerator.h"
#include "PageLanguage.h"
#include "RunRecord.h"
#include "SiteAddress.h"

#include <algorithm>

namespace picturon {

namespace fs = std::filesystem;

namespace {

// Every page published, each with its versions in the languages whose code is known.
std::string Sitemap(const GallerySettings& s, int pageCount) {
    // UseLanguage 1 keeps only language 1 and 2 only language 2, since a language is dropped when
    // UseLanguage equals 3 - language; 0 keeps both.
    std::vector<int> languages;
    for (int language = 1; language <= 2; ++language)
        if (s.UseLanguage != 3 - language)
            languages.push_back(language);
    std::vector<SitemapPage> pages;
    for (int page = 1; page <= pageCount; ++page) {
        std::vector<std::pair<std::string, std::string>> versions;
        for (const int language : languages)
            if (const PageLanguage lang = LanguageOfName(language == 1 ? s.Language1 : s.Language2);
                !lang.Code.empty())
                versions.emplace_back(lang.Code, PageGenerator::PageFileName(page, language));
        // Every page file gets an entry listing all coded versions of its page, itself included; a
        // language without a code is still listed, only not as an alternate.
        for (const int language : languages)
            pages.push_back({PageGenerator::PageFileName(page, language), versions});
    }
    return SitemapXml(s.SiteAddress, pages);
}

fs::path Canonical(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    // When weakly_canonical fails, the lexically normalised path stands in, so the comparison
    // still takes place.
    return error ? path.lexically_normal() : canonical;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    // An empty b, such as an unset home folder, never matches.
    return !b.empty() && Canonical(a) == Canonical(b);
}

// Whether folder is inner or one of the folders that hold it.
bool Holds(const fs::path& folder, const fs::path& inner) {
    if (inner.empty())
        return false;
    const fs::path outer = Canonical(folder);
    // Climbs from inner one parent at a time until it meets folder or the root, whose parent_path
    // is itself: with folder /a and inner /a/b/c, it compares /a/b/c, /a/b and /a.
    for (fs::path p = Canonical(inner);; p = p.parent_path()) {
        if (p == outer)
            return true;
        if (p == p.parent_path())
            return false;
    }
}

} // namespace

CreateRun::Inputs CreateRun::For(const Gallery& g) {
    // The first member is the page generator's inputs: store, id, texts, settings, page count,
    // frames folder and flags.
    Inputs inputs{{g.Store,
                   g.GalleryId,
                   g.Texts,
                   g.Settings,
                   g.PageCount,
                   g.Resources / "Frames",
                   FlagsFromFolder(g.Resources / "Data"),
                   {}},
                  {},
                  {},
                  g.HomeFolder};
    inputs.DataFolder = g.DataFolder;
    // The languages a new gallery would start with name the languages left unnamed.
    std::error_code error;
    // Only where the language scripts folder exists are the names a new gallery would get read,
    // and only non-empty ones replace entries in ProgramLanguages.
    if (fs::is_directory(g.Resources / "LScripts", error)) {
        const GallerySettings program =
            NewGallerySettings("", g.ProgramLanguage, {g.Resources, g.HomeFolder});
        for (int n = 0; n < 2; ++n)
            if (const std::string& name = n == 0 ? program.Language1 : program.Language2;
                !name.empty())
                inputs.Pages.ProgramLanguages[n] = name;
    }
    return inputs;
}

bool CreateRun::NeedsConfirmation(const fs::path& target) {
    std::error_code error;
    // A missing folder or one holding the output manifest needs no question; only a listable
    // folder with something in it does.
    if (!fs::is_directory(target, error) || ReadOutputManifest(target))
        return false;
    // A folder that cannot be listed is not asked about: writing into it fails by itself.
    const bool empty = fs::is_empty(target, error);
    return !error && !empty;
}

void CreateRun::CheckTarget(const fs::path& target) const {
    if (target.empty())
        throw Error("No target folder is set for the gallery.");
    const std::string name = target.string();
    const std::string quoted = "\"" + name + "\"";
    // Refuses the root and the home folder themselves; a folder inside home passes this check.
    if (SameFolder(target, "/") || SameFolder(target, In_.HomeFolder))
        throw Error("The gallery cannot be written into " + quoted +
                    ": choose a folder of its own.");
    // Refuses the data folder and every folder above it, so the gallery's files never land in or
    // above the data.
    if (Holds(target, In_.DataFolder))
        throw Error("The gallery cannot be written into " + quoted +
                    ": it holds Picturon's data (\"" + In_.DataFolder.string() +
                    "\"). Choose a folder of its own.");
    std::error_code error;
    // A path that exists but is no folder is refused; one not there yet is made by Run.
    if (fs::exists(target, error) && !fs::is_directory(target, error))
        throw Error("The gallery cannot be written into " + quoted +
                    ": it is a file, not a folder.");
}

std::vector<std::string> CreateRun::Run() {
    const GallerySettings& s = In_.Pages.Settings;
    if (auto problem = FirstSettingProblem(s))
        throw Error(*problem);
    const fs::path target = s.TargetDirectory;
    CheckTarget(target);
    if (NeedsConfirmation(target)) {
        const std::string name = target.string();
        const std::string folder = "\"" + name + "\"";
        const std::string question =
            "The folder " + folder +
            " holds files that Picturon did not write. Write the gallery into it anyway? "
            "Only files with the gallery's own names (index.html, page1/Image1.jpg and so on) "
            "are replaced; nothing else is changed or removed.";
        // Without a Confirm callback the answer counts as no, and the run stops before anything is
        // made or written.
        if (!In_.Confirm || !In_.Confirm(question))
            throw EForeignTargetFolder("The gallery was not written: the folder " + folder +
                                       " holds files that Picturon did not write. Choose an "
                                       "empty folder or one Picturon wrote before.");
    }
    // A folder typed for a site not made yet, with the folders above it.
    std::error_code error;
    fs::create_directories(target, error);
    if (error)
        throw EInOutError("The folder \"" + target.string() + "\" could not be made: " +
                          error.message() + ". Choose another target folder.");

    // Each slot is one step of 100 percent: 3 pages in two languages make 72 slots, about 1.39
    // percent each; max with 1 keeps a gallery of 0 pages from dividing by zero.
    const int languages = s.UseLanguage == 0 ? 2 : 1;
    const double step = 100.0 / (std::max(In_.Pages.PageCount, 1) * 12 * languages);
    int slots = 0;
    if (In_.Progress)
        In_.Progress(0);
    PageGenerator::Inputs pages = In_.Pages;
    pages.Workers = WorkerCount(In_.Workers);
    // Only a folder this program wrote has a record to go by.
    if (!In_.Everything && ReadOutputManifest(target))
        pages.Earlier = ReadRunRecord(target);
    // Throws ECreateCancelled when the caller's Cancelled says so; it runs before each slot and is
    // handed to the archive builder.
    const auto stopWhenCancelled = [&] {
        if (In_.Cancelled && In_.Cancelled())
            throw ECreateCancelled(
                "Creating the gallery was cancelled; the folder \"" + target.string() +
                "\" holds the files written so far beside the earlier ones, and is complete "
                "again after the next run.");
    };
    pages.SlotDone = [&] {
        stopWhenCancelled();
        ++slots;
        // min keeps rounding from carrying the percentage past 100.
        if (In_.Progress)
            In_.Progress(std::min(100, static_cast<int>(step * slots)));
    };
    OutputFolder output(target);
    // Made first: every page tells its size.
    std::optional<RecordedPicture> originals;
    // Entry 0 of the run record belongs to the archive: its earlier entry is passed in, and the
    // new one replaces entry 0 after the pages.
    if (s.OriginalsDownload) {
        try {
            const auto earlier = pages.Earlier.find(0);
            OriginalsArchive archive(
                {In_.Pages.Store, In_.Pages.GalleryId, In_.Pages.PageCount, output,
                 earlier == pages.Earlier.end() ? nullptr : &earlier->second, stopWhenCancelled});
            pages.OriginalsSize = archive.Make();
            if (pages.OriginalsSize)
                originals = archive.Record();
            Made_.Originals = archive.Made();
        } catch (...) {
            // A failure here settles the output before it propagates, as the page loop does.
            output.Settle();
            throw;
        }
    }
    PageGenerator generator(pages, output);
    try {
        for (int page = 1; page <= In_.Pages.PageCount; ++page) {
            // Pages are made page by page, language 1 before 2, under the same UseLanguage rule as
            // the sitemap.
            if (s.UseLanguage != 2)
                generator.GeneratePage(page, 1);
            if (s.UseLanguage != 1)
                generator.GeneratePage(page, 2);
        }
        if (!s.SiteAddress.empty())
            output.Write(SitemapFileName, Sitemap(s, In_.Pages.PageCount));
        // Finish comes before the run record is written, so the record follows a completed output.
        output.Finish();
        RunRecord record = generator.Record();
        if (originals)
            record[0] = *originals;
        WriteRunRecord(target, record);
        generator.NoteDigests();
    } catch (...) {
        output.Settle();
        // What was read is noted all the same: the next run goes on from there.
        try {
            // A failure while noting is swallowed, so the exception that stopped the run is the
            // one rethrown.
            generator.NoteDigests();
        } catch (...) {
        }
        throw;
    }
    if (In_.Progress)
        In_.Progress(100);
    if (s.Autostart && In_.OpenPage)
        In_.OpenPage(target / IndexFileName(s.UseLanguage == 2 ? 2 : 1));
    Warnings_ = generator.Warnings();
    Made_.Pictures = generator.PicturesMade();
    // Counts files ending in .html among those the output changed in this run, so pages left as
    // they were are not counted.
    Made_.Pages = static_cast<int>(
        std::count_if(output.Changed().begin(), output.Changed().end(),
                      [](const std::string& file) { return file.ends_with(".html"); }));
    return generator.Problems();
}

} // namespace picturon
