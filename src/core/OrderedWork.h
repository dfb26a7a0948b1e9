#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace picturon {

// The number of threads "all cores" means here; at least 1.
inline int CoreCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

// Workers asked for: 0 (or less) means one per core.
inline int WorkerCount(int asked) {
    return asked > 0 ? asked : CoreCount();
}

// Runs one piece of work per input on a pool of threads and hands the results back in
// the order the inputs came, so a caller that writes them one after another writes what
// one thread would have written. The caller keeps memory bounded by how many inputs it
// lets wait (Pending()). With one worker no thread is started: each input is worked on
// by the caller inside Take(), exactly as a plain loop would.
template <class In, class Out> class OrderedWork {
public:
    OrderedWork(int workers, std::function<Out(In&)> work) : Work_(std::move(work)) {
        if (workers > 1)
            for (int i = 0; i < workers; ++i)
                Threads_.emplace_back([this] { Serve(); });
    }
    // Work started is finished; inputs not started are dropped.
    ~OrderedWork() {
        {
            std::lock_guard lock(Mutex_);
            Stopping_ = true;
        }
        Changed_.notify_all();
        for (auto& thread : Threads_)
            thread.join();
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    int Workers() const { return Threads_.empty() ? 1 : static_cast<int>(Threads_.size()); }

    void Submit(In input) {
        {
            std::lock_guard lock(Mutex_);
            Items_.push_back(Item{std::move(input), {}, {}, false, false});
        }
        Changed_.notify_all();
    }

    // Submitted and not taken yet.
    std::size_t Pending() const {
        std::lock_guard lock(Mutex_);
        return Items_.size();
    }

    // The result of the oldest input not taken yet, waiting for it; its work's exception
    // is raised here instead. There must be such an input.
    Out Take() {
        std::unique_lock lock(Mutex_);
        Item& front = Items_.front();
        if (Threads_.empty()) {
            front.Started = true;
            lock.unlock();
            Finish(front);
            lock.lock();
        } else {
            Changed_.wait(lock, [&] { return front.Done; });
        }
        Item item = std::move(front);
        Items_.pop_front();
        lock.unlock();
        Changed_.notify_all();
        if (item.Error)
            std::rethrow_exception(item.Error);
        return std::move(*item.Result);
    }

private:
    struct Item {
        In Input;
        std::optional<Out> Result;
        std::exception_ptr Error;
        bool Started;
        bool Done;
    };

    void Finish(Item& item) {
        try {
            item.Result.emplace(Work_(item.Input));
        } catch (...) {
            item.Error = std::current_exception();
        }
        item.Input = In{}; // its memory goes now, not when the result is taken
    }

    void Serve() {
        // Workers give way to the thread that takes their results (the window's, or the one
        // writing the files), so that thread never waits for a core.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()),
                    getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) + 5);
        std::unique_lock lock(Mutex_);
        for (;;) {
            Item* next = nullptr;
            Changed_.wait(lock, [&] {
                if (Stopping_)
                    return true;
                for (Item& item : Items_)
                    if (!item.Started) {
                        next = &item;
                        return true;
                    }
                return false;
            });
            if (!next)
                return;
            next->Started = true;
            lock.unlock();
            // A deque keeps the addresses of its items while others are added or the
            // front is taken; an item being worked on is never taken.
            Finish(*next);
            lock.lock();
            next->Done = true;
            Changed_.notify_all();
        }
    }

    std::function<Out(In&)> Work_;
    mutable std::mutex Mutex_;
    std::condition_variable Changed_;
    std::deque<Item> Items_;
    bool Stopping_ = false;
    std::vector<std::thread> Threads_;
};

} // namespace picturon
