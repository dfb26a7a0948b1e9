/*
 * Runs one BackgroundJob on its own QThread and passes its progress reports, and then its end, to
 * the receiver's thread as queued calls. Start replaces Thread_ and Job_, so it expects no job
 * running; the destructor cancels a running job and waits for it.
 */
#include "settings/JobThread.h"

namespace picturon::ui {

JobThread::~JobThread() {
    if (!Thread_)
        return;
    // Disconnected first, so finishing cannot run the handler on a owner being destroyed.
    QObject::disconnect(Thread_, nullptr, Receiver_, nullptr);
    Job_->Cancel();
    Thread_->wait();
    delete Thread_;
}

void JobThread::Start(std::shared_ptr<BackgroundJob> job, std::function<void(int)> progress,
                      std::function<void()> finished) {
    Job_ = job;
    QObject* receiver = Receiver_;
    Thread_ = QThread::create([job, receiver, progress] {
        job->Run([receiver, progress](int percent) {
            QMetaObject::invokeMethod(
                receiver, [progress, percent] { progress(percent); }, Qt::QueuedConnection);
        });
    });
    // Queued behind the last progress report, on the interface thread.
    QObject::connect(Thread_, &QThread::finished, Receiver_, [this, finished] {
        // deleteLater, because the thread object is still emitting finished.
        Thread_->deleteLater();
        Thread_ = nullptr;
        Job_.reset();
        finished();
    });
    Thread_->start();
}

} // namespace picturon::ui
