/*
 * Runs a BackgroundJob on a QThread made for each Start, and sends its progress and its end back
 * to the receiver's thread as queued calls. Ended frees the thread and calls the finished callback
 * once, whether it comes through the queue or from Wait. Wait and the destructor cut the queued
 * end first, so it cannot run after them.
 */
#include "common/JobThread.h"

#include <utility>

namespace picturon::ui {

JobThread::~JobThread() {
    if (!Thread_)
        return;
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
    Finished_ = std::move(finished);
    // Queued behind the last progress report, on the interface thread.
    QObject::connect(Thread_, &QThread::finished, Receiver_, [this] { Ended(); });
    Thread_->start();
}

void JobThread::Ended() {
    Thread_->deleteLater();
    Thread_ = nullptr;
    Job_.reset();
    if (const auto finished = std::exchange(Finished_, {}))
        finished();
}

void JobThread::Wait() {
    if (!Thread_)
        return;
    // The queued end is cut first, so Ended runs here once and not again from the queue.
    QObject::disconnect(Thread_, nullptr, Receiver_, nullptr);
    Thread_->wait();
    Ended();
}

} // namespace picturon::ui
