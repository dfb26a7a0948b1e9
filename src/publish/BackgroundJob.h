#pragma once

#include <atomic>
#include <functional>

namespace picturon {

// Work that runs off the interface thread: it reports its progress, honours Cancel and
// keeps what came of it for the interface thread to collect once it has ended.
class BackgroundJob {
public:
    virtual ~BackgroundJob() = default;
    // On the worker thread, which also receives the progress calls.
    virtual void Run(const std::function<void(int percent)>& progress) = 0;
    // From any thread; the job stops at its next chance.
    void Cancel() { Cancelled_ = true; }
    bool CancelRequested() const { return Cancelled_; }

private:
    std::atomic<bool> Cancelled_ = false;
};

} // namespace picturon
