// How long the window's thread is kept from its events while pictures are added and the
// gallery is published: the editor page and the adding runner of the desktop program add
// photos to a gallery in a real database, then the settings dialog's create job writes
// the gallery on its job thread, and a timer on the window's thread notes every gap
// between its ticks.
//   add_latency_bench PHOTO_FOLDER [COUNT]   (offscreen; COUNT photos, default 72)
#include "AddPicturesRunner.h"
#include "AppState.h"
#include "Clock.h"
#include "CreateJob.h"
#include "EditorPage.h"
#include "GalleriesView.h"
#include "GalleryProjects.h"
#include "GallerySettings.h"
#include "JobThread.h"
#include "JpegCodec.h"
#include "PasswordStore.h"
#include "RasterMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// A GalleriesView that drops every update it is given, so GalleryProjects can run without a
// galleries page; the only value it reports is the fixed caption "Galleries".
struct NoGalleriesPage : GalleriesView {
    void SetProgress(int) override {}
    void SetBusy(bool) override {}
    void ShowGalleryList(const std::vector<GalleryListEntry>&, int) override {}
    void ShowPreview(const std::vector<PreviewEntry>&) override {}
    void SetGalleryButtonsEnabled(bool) override {}
    void SetTitle(const std::string&) override {}
    std::string GalleriesCaption() const override { return "Galleries"; }
    void ShowPage(Page) override {}
};

// The gaps between the ticks of a 5 ms timer on the window's thread.
class Ticks {
public:
    Ticks() {
        Timer_.setInterval(5);
        QObject::connect(&Timer_, &QTimer::timeout, [this] {
            // Each tick records the milliseconds since the previous tick, or since Start for the
            // first one. A tick held back by work on the window's thread shows up as one long gap:
            // a 120 ms step gives a gap of about 120 ms instead of 5.
            Gaps_.push_back(static_cast<double>(Since_.nsecsElapsed()) / 1e6);
            Since_.restart();
        });
    }
    void Start() {
        // Clearing the gaps here lets the adding phase and the publishing phase each report only
        // their own gaps.
        Gaps_.clear();
        Since_.start();
        Timer_.start();
    }
    // "median …, 99th percentile …, longest …"
    std::string Stop() {
        Timer_.stop();
        std::sort(Gaps_.begin(), Gaps_.end());
        // The gap at index share × count, capped at the last index. With 200 gaps, 0.5 picks index
        // 100 and 0.99 picks index 198. With no gaps the result is 0.
        const auto at = [&](double share) {
            return Gaps_.empty() ? 0.0
                                 : Gaps_[std::min(Gaps_.size() - 1,
                                                  static_cast<std::size_t>(share * Gaps_.size()))];
        };
        char text[160];
        std::snprintf(text, sizeof text, "median %.1f ms, 99th percentile %.1f ms, longest %.1f ms",
                      at(0.5), at(0.99), Gaps_.empty() ? 0.0 : Gaps_.back());
        return text;
    }

private:
    QTimer Timer_;
    QElapsedTimer Since_;
    std::vector<double> Gaps_;
};

// A Prompter that confirms every question, prints each message to stderr, answers every text
// prompt with "Latency" and returns an empty choice from any list.
struct Answers : Prompter {
    bool Confirm(const std::string&) override { return true; }
    void Inform(const std::string& text, const std::string&) override { std::cerr << text << "\n"; }
    std::string InputText(const std::string&, const std::string&) override { return "Latency"; }
    std::string ChooseFromList(const std::string&, const std::string&,
                               const std::vector<std::string>&) override {
        return {};
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: add_latency_bench PHOTO_FOLDER [COUNT]\n";
        return 2;
    }
    // This must be set before QApplication is constructed, because Qt picks its platform plugin at
    // construction; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareMemoryForPictures();
    QApplication app(argc, argv);
    // std::stoul throws if COUNT is not a number.
    const std::size_t count = argc > 2 ? std::stoul(argv[2]) : 72;
    std::vector<fs::path> set;
    for (const auto& entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".jpg")
            set.push_back(entry.path());
    std::sort(set.begin(), set.end());
    if (set.empty())
        return 1;
    std::vector<fs::path> photos;
    double megapixels = 0;
    // The sorted photos are used in turn until COUNT is reached. With 30 files and COUNT 72, files
    // 0–29 are taken twice and then files 0–11 once. megapixels keeps the largest header size
    // among them.
    for (std::size_t i = 0; photos.size() < count; ++i) {
        photos.push_back(set[i % set.size()]);
        std::ifstream in(photos.back(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const JpegHeader header = ReadJpegHeader(bytes);
        megapixels = std::max(megapixels, header.Width * static_cast<double>(header.Height) / 1e6);
    }

    const fs::path work = fs::temp_directory_path() / "picturon-latency-bench";
    // Removing the folder first means a database or site left over from an earlier run does not
    // affect this one.
    fs::remove_all(work);
    fs::create_directories(work);
    AppState state;
    state.OpenDatabase(work / "Picturon.db");
    Translator texts;
    Answers ask;
    SystemClock clock;
    SessionPasswordStore passwords;
    NoGalleriesPage galleries;
    QWidget window;
    window.resize(1024, 768);
    ui::ControlRegistry controls;
    ui::EditorPage page(&window, controls);
    page.Panel->resize(1024, 768);
    Editor editor(state, page, ask, texts);
    GalleryProjects projects({state, galleries, editor, ask, texts, clock, passwords, '.'});
    // Projects is built with the editor, so the editor can only be connected to projects after
    // projects exists.
    editor.Connect(projects);
    page.Connect(
        editor, [](const std::string&) {},
        [](const std::function<void()>& action) {
            // Any exception from an action is printed instead of escaping into the event loop, so
            // one failing action does not end the run.
            try {
                action();
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
            }
        });
    window.show();
    // Creates the gallery the photos are added to; Answers confirms whatever NewGallery asks.
    projects.NewGallery();

    // What the window's thread does for the job: storing each picture and the end.
    std::vector<double> steps;
    ui::AddPicturesRunner runner(editor, texts, {page.Progress, page.CancelAdd, {page.Thumbs}},
                                 [&](const std::function<void()>& action) {
                                     // Each action the runner hands to the window's thread is
                                     // timed here, and its milliseconds go into steps.
                                     QElapsedTimer step;
                                     step.start();
                                     action();
                                     steps.push_back(static_cast<double>(step.nsecsElapsed()) /
                                                     1e6);
                                 });
    Ticks ticks;
    QElapsedTimer total;
    double addSeconds = 0;
    std::string addGaps;
    // Then the gallery is published as the settings dialog's Create button does.
    ui::JobThread jobs(&window);
    std::shared_ptr<CreateJob> create;
    const auto publish = [&] {
        // The adding phase's time and gaps are taken first, before the settings work below adds to
        // them.
        addSeconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
        addGaps = ticks.Stop();
        state.GalleryIni.WriteString("Gallery", "Target directory", (work / "site").string());
        projects.SaveGallerySettings();
        const GallerySettings settings =
            ReadGallerySettings(state.GalleryIni, passwords, state.GalleryId);
        // The resources folder is found relative to this program's path, as the bin folder beside
        // its own folder.
        const fs::path resources = fs::path(argv[0]).parent_path() / ".." / "bin";
        create = std::make_shared<CreateJob>(
            CreateJob::Inputs{state.GalleryDb().Path(), state.GalleryId, state.GalleryIni, settings,
                              (static_cast<int>(photos.size()) + Editor::Cells - 1) / Editor::Cells,
                              resources, work, work, false});
        // The stopwatch and ticks restart, so what is printed after exec covers only publishing.
        total.restart();
        ticks.Start();
        jobs.Start(
            create, [](int) {}, [&] { app.quit(); });
    };
    // singleShot(0) defers publish until control returns to the event loop, so the runner's own
    // finishing work completes before the adding timings are read.
    runner.Finished = [&] { QTimer::singleShot(0, publish); };
    // The add starts only once app.exec runs the loop, so the timer can tick throughout the add.
    QTimer::singleShot(0, [&] {
        total.start();
        ticks.Start();
        runner.Add(photos, true);
    });
    app.exec();
    const double publishSeconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
    const std::string publishGaps = ticks.Stop();
    // Sorted, so steps[size / 2] is the median and back() is the longest.
    std::sort(steps.begin(), steps.end());
    std::printf("%zu photos (largest %.1f MP) added in %.1f s, %u cores; the window's thread "
                "between two 5 ms ticks: %s (target: never over 100 ms)\n",
                photos.size(), megapixels, addSeconds, std::thread::hardware_concurrency(),
                addGaps.c_str());
    std::printf("its work for the job: %zu steps, median %.1f ms, longest %.1f ms\n", steps.size(),
                steps.empty() ? 0.0 : steps[steps.size() / 2], steps.empty() ? 0.0 : steps.back());
    // The timings are printed before this check, so they appear even when publishing fails.
    if (create->Result() != CreateJob::Outcome::Done) {
        std::cerr << "publishing failed: " << create->Problem() << "\n";
        return 1;
    }
    std::size_t files = 0;
    // Counts only regular files, at every depth of the published site.
    for (const auto& entry : fs::recursive_directory_iterator(work / "site"))
        files += entry.is_regular_file() ? 1 : 0;
    std::printf("published in both languages (%zu files) in %.1f s; the window's thread: %s\n",
                files, publishSeconds, publishGaps.c_str());
    fs::remove_all(work);
    return 0;
}
