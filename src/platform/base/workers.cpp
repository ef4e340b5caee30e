/*
 * Runs jobs once each, on pool threads or on the thread that needs the result. A job's state,
 * changed under its own mutex, decides who runs it; the pool's mutex guards only the queue and the
 * stop flag. Workers and runOne() take from the front of the same queue.
 */
#include "platform/base/workers.h"

#include <algorithm>

namespace pv {

bool Job::runIfWaiting() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return false;
        state_ = State::Running;
    }
    // Run without the lock, so that done() and waiting threads are not held up by the work itself.
    run();
    {
        std::lock_guard lock(mutex_);
        state_ = State::Done;
    }
    finished_.notify_all();
    return true;
}

void Job::complete() {
    if (runIfWaiting()) return;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Done; });
}

void Job::complete(WorkerPool& pool) {
    // Each turn runs one other queued job, then looks again whether this one is done.
    while (!runIfWaiting() && !done()) {
        if (!pool.runOne()) {
            complete(); // nothing else to do: wait
            return;
        }
    }
}

bool Job::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::weak_ptr<Job> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool WorkerPool::runOne() {
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        // Expired entries are dropped on the way, so false means the queue was emptied.
        while (!job && !queue_.empty()) {
            job = queue_.front().lock();
            queue_.pop_front();
        }
    }
    if (!job) return false;
    job->runIfWaiting();
    return true;
}

int WorkerPool::suggestedThreads() {
    auto cores = static_cast<int>(std::thread::hardware_concurrency());
    // 6 cores give 3 workers and 16 give 4; an unknown count, reported as 0, gives 1.
    return std::clamp(cores / 2, 1, 4);
}

void WorkerPool::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is touched, so stopping leaves queued jobs unrun.
            if (stopping_) return;
            job = queue_.front().lock();
            queue_.pop_front();
        }
        // Holding the job keeps it alive while it runs, even if its owner lets go meanwhile.
        if (job) job->runIfWaiting();
    }
}

} // namespace pv
