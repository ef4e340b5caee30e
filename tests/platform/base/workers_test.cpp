#include "platform/base/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace pv {
namespace {

// Counts its runs; the first of them may be held at a gate.
class CountingJob final : public Job {
public:
    explicit CountingJob(std::shared_future<void> gate = {}) : gate_(std::move(gate)) {}
    std::atomic<int> runs{0};
    std::atomic<bool> started{false};
    int result = 0; // written by run(), read after complete()

protected:
    void run() override {
        started = true;
        if (gate_.valid()) gate_.wait();
        result = 42;
        ++runs;
    }

private:
    std::shared_future<void> gate_;
};

TEST(WorkerPool, EveryJobRunsOnceWhoeverGetsToItFirst) {
    WorkerPool pool(3);
    std::vector<std::shared_ptr<CountingJob>> jobs;
    for (int i = 0; i < 200; ++i) {
        jobs.push_back(std::make_shared<CountingJob>());
        pool.submit(jobs.back());
    }
    // Completing from here races the workers for the jobs not yet started.
    for (auto& job : jobs) {
        job->complete();
        EXPECT_TRUE(job->done());
        EXPECT_EQ(job->result, 42);
    }
    for (auto& job : jobs) EXPECT_EQ(job->runs, 1);
}

TEST(WorkerPool, WaitingForARunningJobRunsQueuedOnesMeanwhile) {
    std::promise<void> open;
    auto running = std::make_shared<CountingJob>(open.get_future().share());
    auto queued = std::make_shared<CountingJob>();
    WorkerPool pool(1);
    pool.submit(running);
    while (!running->started) std::this_thread::yield(); // the only worker is held in it
    pool.submit(queued);
    std::thread opener([&] {
        while (queued->runs == 0) std::this_thread::yield();
        open.set_value();
    });
    running->complete(pool); // returns only once the gate opens, after the queued job ran here
    opener.join();
    EXPECT_EQ(running->runs, 1);
    EXPECT_EQ(queued->runs, 1);
}

TEST(WorkerPool, DroppedJobsAreSkippedAndQueuedOnesOutliveThePool) {
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    auto blocking = std::make_shared<CountingJob>(gate);
    auto queued = std::make_shared<CountingJob>();
    std::weak_ptr<CountingJob> dropped;
    {
        WorkerPool pool(1);
        pool.submit(blocking); // holds the only worker
        {
            auto job = std::make_shared<CountingJob>();
            dropped = job;
            pool.submit(job);
        }
        pool.submit(queued);
        EXPECT_TRUE(dropped.expired()); // the pool does not keep it alive
        while (!blocking->started) std::this_thread::yield();
        open.set_value();
    } // joined: the running job finished; the queued one may or may not have run
    EXPECT_EQ(blocking->runs, 1);
    queued->complete();
    EXPECT_EQ(queued->runs, 1);
    EXPECT_EQ(queued->result, 42);
}

} // namespace
} // namespace pv
