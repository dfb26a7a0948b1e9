#pragma once

#include "BackgroundJob.h"

#include <deque>
#include <functional>
#include <memory>

// Jobs that wait until the test runs them, one after the other, as the worker thread and
// the window would.
struct QueuedJobs : picturon::JobRunner {
    std::deque<std::function<void()>> Waiting;

    void StartJob(std::shared_ptr<picturon::BackgroundJob> job, std::function<void(int)> progress,
                  std::function<void()> finished) override {
        Waiting.push_back([job, progress, finished] {
            job->Run(progress);
            finished();
        });
    }
    bool RunNext() {
        if (Waiting.empty())
            return false;
        const auto job = std::move(Waiting.front());
        Waiting.pop_front();
        job();
        return true;
    }
    void RunAll() {
        while (RunNext()) {
        }
    }
};
