#pragma once

#include "BackgroundJob.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace picturon::ui {

// Runs one job at a time on a thread of its own and hands its progress and its end to
// the receiver's (the interface) thread through its event queue.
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

private:
    QObject* Receiver_;
    std::shared_ptr<BackgroundJob> Job_;
    QThread* Thread_ = nullptr;
};

} // namespace picturon::ui
