/*
 * Runs picture adding or gallery import as one job on a JobThread, and only the interface thread
 * touches the editor. For adding, the worker prepares pictures and passes each one to HandOver,
 * which queues Store on the interface thread and blocks on Taken_ until Store is done or a cancel
 * comes. For import, the worker only prepares the file and End stores the result. Cancelled_ and
 * Waiting_ are shared under Mutex_; Start resets them, and End unlocks the window and finishes the
 * batch or the import.
 */
#include "AddPicturesRunner.h"

#include "MessageFormat.h"

#include <QApplication>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <sys/resource.h>
#include <unistd.h>

namespace picturon::ui {

AddPicturesRunner::AddPicturesRunner(Editor& editor, const Translator& texts, Widgets widgets,
                                     Guard guard)
    : Editor_(editor), Texts_(texts), W_(std::move(widgets)), Guard_(std::move(guard)) {
    W_.Cancel->hide();
    connect(W_.Cancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

// The adding's work as a job of the window's one job mechanism; cancelling it wakes a
// worker that waits for the window's thread to take a picture.
class AddPicturesRunner::Job : public BackgroundJob {
public:
    Job(AddPicturesRunner& runner, std::function<void()> work)
        : Runner_(runner), Work_(std::move(work)) {}
    void Run(const std::function<void(int)>&) override {
        // This thread and the decoding threads it starts (they inherit it) give way to the
        // window's thread, which then always finds a core for its events.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        try {
            Work_();
        } catch (...) {
            // The exception is kept for End; only an import's failure is rethrown there, inside
            // Guard_ on the interface thread.
            Runner_.Failure_ = std::current_exception();
        }
    }

protected:
    // Sets Cancelled_ under the lock and wakes any worker blocked in HandOver.
    void Interrupt() override {
        {
            std::lock_guard lock(Runner_.Mutex_);
            Runner_.Cancelled_ = true;
        }
        Runner_.Taken_.notify_all();
    }

private:
    AddPicturesRunner& Runner_;
    std::function<void()> Work_;
};

AddPicturesRunner::~AddPicturesRunner() {
    // Cancelling wakes a waiting worker, so Jobs_, destroyed after this body, can wait for its
    // thread without hanging.
    Cancel();
}

void AddPicturesRunner::Cancel() {
    {
        std::lock_guard lock(Mutex_);
        Cancelled_ = true;
    }
    Taken_.notify_all();
    // Only the button is disabled here; Lock(false) in End unlocks the rest once the thread has
    // ended.
    W_.Cancel->setEnabled(false);
}

void AddPicturesRunner::Stop() {
    if (!Running())
        return;
    Cancel();
    // Wait ends the job and calls End directly, so the window is unlocked before Stop returns.
    Jobs_.Wait();
}

void AddPicturesRunner::Lock(bool locked) {
    for (QWidget* widget : W_.Locked)
        widget->setEnabled(!locked);
    W_.Cancel->setText(QString::fromStdString(Texts_.LangText("Captions", "Cancel")));
    W_.Cancel->setVisible(locked);
    W_.Cancel->setEnabled(locked);
    if (locked)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void AddPicturesRunner::ShowProgress(int done, int total) {
    // The text first: whoever watches the value reads the text that goes with it.
    W_.Gauge->setFormat(QString::fromStdString(FormatText(
        Texts_.LangText("Messages", "%d of %d"), {std::to_string(done), std::to_string(total)})));
    W_.Gauge->setTextVisible(true);
    W_.Gauge->setRange(0, total);
    W_.Gauge->setValue(done);
}

void AddPicturesRunner::Start(std::function<void()> work) {
    Active_ = true;
    Cancelled_ = false;
    Waiting_ = false;
    Failure_ = nullptr;
    Lock(true);
    Jobs_.Start(std::make_shared<Job>(*this, std::move(work)), {}, [this] { End(); });
}

void AddPicturesRunner::Add(std::vector<std::filesystem::path> files, bool reloadPage) {
    if (Running() || files.empty())
        return;
    // When BeginAdd does not complete inside Guard_, Batch_ stays unset and no job starts.
    Guard_([&] { Batch_ = Editor_.BeginAdd(files, false, reloadPage); });
    if (!Batch_)
        return;
    Done_ = 0;
    Total_ = static_cast<int>(files.size());
    ShowProgress(0, Total_);
    const Size bigView = Editor_.BigViewSize();
    const int workers = Editor_.Workers();
    Start([this, files = std::move(files), bigView, workers] {
        PreparePictureFiles(
            files, bigView, workers,
            [this] {
                std::lock_guard lock(Mutex_);
                return Cancelled_;
            },
            [this](PreparedPicture&& picture) { HandOver(std::move(picture)); });
    });
}

void AddPicturesRunner::HandOver(PreparedPicture&& picture) {
    auto shared = std::make_shared<PreparedPicture>(std::move(picture));
    // Shared, so the queued Store still has the picture if a cancel frees this worker before Store
    // runs.
    std::unique_lock lock(Mutex_);
    if (Cancelled_)
        return;
    Waiting_ = true;
    QMetaObject::invokeMethod(
        this, [this, shared] { Store(shared); }, Qt::QueuedConnection);
    // Holds this worker until Store clears Waiting_ or a cancel comes; the lock is released while
    // it waits.
    Taken_.wait(lock, [this] { return !Waiting_ || Cancelled_; });
}

void AddPicturesRunner::Store(const std::shared_ptr<PreparedPicture>& picture) {
    {
        std::lock_guard lock(Mutex_);
        // A Store still in the queue after a cancel, or after End has reset Batch_, drops its
        // picture.
        if (Cancelled_ || !Batch_)
            return;
    }
    bool stored = false;
    Guard_([&] {
        Editor_.AddPrepared(*Batch_, std::move(*picture));
        stored = true;
    });
    // A picture that could not be stored (the database refused it) ends the batch.
    if (!stored)
        Cancel();
    ShowProgress(++Done_, Total_);
    {
        std::lock_guard lock(Mutex_);
        // Cleared only after the gauge is updated; waking the worker then lets it go on to the
        // next picture.
        Waiting_ = false;
    }
    Taken_.notify_all();
}

void AddPicturesRunner::Import(std::filesystem::path file, GalleryImport::Services services) {
    if (Running())
        return;
    bool saved = false;
    Guard_([&] {
        GalleryImport(services).SaveOpenGallery();
        saved = true;
    });
    if (!saved)
        return;
    ImportServices_.emplace(services);
    services.View.SetImportProgress(0);
    const int workers = Editor_.Workers();
    Start([this, file = std::move(file), workers, &view = services.View] {
        Imported_ = GalleryImport::Prepare(
            file, workers,
            [this] {
                std::lock_guard lock(Mutex_);
                return Cancelled_;
            },
            [this, &view](int number) {
                QMetaObject::invokeMethod(
                    this, [&view, number] { view.SetImportProgress(number); },
                    Qt::QueuedConnection);
            });
    });
}

void AddPicturesRunner::End() {
    if (!Active_)
        return;
    Active_ = false;
    Lock(false);
    W_.Gauge->setTextVisible(false);
    W_.Gauge->setRange(0, 100);
    // An adding run fills the gauge; an import leaves the value it had, inside the reset range.
    W_.Gauge->setValue(Batch_ ? 100 : W_.Gauge->value());
    if (Batch_) {
        Guard_([&] { Editor_.FinishAdd(*Batch_); });
        Batch_.reset();
    }
    if (ImportServices_) {
        // Copied before the guarded body, which rethrows it so Guard_ deals with an import's
        // failure like any other failure.
        const std::exception_ptr failure = Failure_;
        Guard_([&] {
            if (failure)
                std::rethrow_exception(failure);
            if (Imported_)
                GalleryImport(*ImportServices_).Store(std::move(*Imported_));
        });
        Imported_.reset();
        ImportServices_.reset();
    }
    Failure_ = nullptr;
    if (Finished)
        Finished();
}

} // namespace picturon::ui
