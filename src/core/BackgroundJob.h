#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace picturon {

// Work that runs off the interface thread: it reports its progress, honours Cancel and
// keeps what came of it for the interface thread to collect once it has ended.
class BackgroundJob {
public:
    virtual ~BackgroundJob() = default;
    // On the worker thread, which also receives the progress calls.
    virtual void Run(const std::function<void(int percent)>& progress) = 0;
    // From any thread; the job stops at its next chance.
    void Cancel() {
        Cancelled_ = true;
        Interrupt();
    }
    bool CancelRequested() const { return Cancelled_; }

protected:
    // From the cancelling thread: wakes a job that waits on something outside, which no
    // check of CancelRequested would reach.
    virtual void Interrupt() {}

private:
    std::atomic<bool> Cancelled_ = false;
};

// Runs jobs off the interface thread, one at a time; progress and finished are called back
// on the interface thread, finished once after the job has ended.
class JobRunner {
public:
    virtual ~JobRunner() = default;
    virtual void StartJob(std::shared_ptr<BackgroundJob> job, std::function<void(int)> progress,
                          std::function<void()> finished) = 0;
};

} // namespace picturon
