#pragma once

#include "BackgroundJob.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace picturon::ui {

// Runs one job at a time on a thread of its own and hands its progress and its end to
// the receiver's (the interface) thread through its event queue. The one way work leaves
// the window's thread: adding pictures, the create run, the upload, the version check and
// the keyring's calls.
class JobThread : public JobRunner {
public:
    explicit JobThread(QObject* receiver) : Receiver_(receiver) {}
    // Cancels a job still running and waits for it, so nothing outlives the window.
    ~JobThread() override;
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void Start(std::shared_ptr<BackgroundJob> job, std::function<void(int)> progress,
               std::function<void()> finished);
    void StartJob(std::shared_ptr<BackgroundJob> job, std::function<void(int)> progress,
                  std::function<void()> finished) override {
        Start(std::move(job), std::move(progress), std::move(finished));
    }
    bool Running() const { return Thread_ != nullptr; }
    // Waits for a running job to end (after cancelling it, as a closing window does) and
    // tells of its end now instead of through the event queue.
    void Wait();

private:
    void Ended();

    QObject* Receiver_;
    std::shared_ptr<BackgroundJob> Job_;
    QThread* Thread_ = nullptr;
    std::function<void()> Finished_;
};

} // namespace picturon::ui
