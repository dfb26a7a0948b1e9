#pragma once

#include "Editor.h"
#include "GalleryImport.h"
#include "TranslationScript.h"
#include "common/JobThread.h"

#include <QObject>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QProgressBar;
class QPushButton;
class QWidget;

namespace picturon::ui {

// Adds picture files and imports gallery data files with the decoding on other threads:
// the window keeps repainting, the gauge shows "n of N", and Cancel stops after the
// current picture with every picture stored so far kept. The database is touched on the
// interface thread only: the worker hands each picture over and waits until it is stored.
class AddPicturesRunner : public QObject {
public:
    using Guard = std::function<void(const std::function<void()>&)>;
    struct Widgets {
        QProgressBar* Gauge;          // shows "n of N" while pictures are added
        QPushButton* Cancel;          // shown while a job runs
        std::vector<QWidget*> Locked; // what takes no input meanwhile
    };

    AddPicturesRunner(Editor& editor, const Translator& texts, Widgets widgets, Guard guard);
    // Stops a job still running and waits for its thread.
    ~AddPicturesRunner() override;

    // The open dialog's or dropped files (already filtered), from the selected cell on;
    // the page's cells are loaded again afterwards when reloadPage is set.
    void Add(std::vector<std::filesystem::path> files, bool reloadPage);
    // The gallery data file becomes a new gallery; progress goes to the import gauge.
    void Import(std::filesystem::path file, GalleryImport::Services services);

    bool Running() const { return Jobs_.Running(); }
    // Cancel: no further picture is stored; the job ends on its own soon after.
    void Cancel();
    // Cancels and ends the job now (the window closes): what was stored stays.
    void Stop();
    // Told when a job has ended and the window is as after it.
    std::function<void()> Finished;

private:
    class Job;
    void Start(std::function<void()> work);
    void ShowProgress(int done, int total);
    // On the interface thread: stores a picture the worker made.
    void Store(const std::shared_ptr<PreparedPicture>& picture);
    // On the interface thread, after the worker has ended.
    void End();
    void Lock(bool locked);
    // The worker waits until the interface thread has taken the picture it handed over.
    void HandOver(PreparedPicture&& picture);

    Editor& Editor_;
    const Translator& Texts_;
    Widgets W_;
    Guard Guard_;
    std::mutex Mutex_;
    std::condition_variable Taken_;
    bool Active_ = false; // a job started and not ended yet
    bool Waiting_ = false;
    bool Cancelled_ = false;
    int Done_ = 0, Total_ = 0;
    std::optional<Editor::AddBatch> Batch_;
    // The import's two halves: what the worker made of the file, what is left to do.
    std::optional<GalleryImport::Services> ImportServices_;
    std::optional<GalleryImport::Prepared> Imported_;
    std::exception_ptr Failure_;
    // Last, so a job still running is cancelled and waited for before what it uses goes.
    JobThread Jobs_{this};
};

} // namespace picturon::ui
