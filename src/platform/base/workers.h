#pragma once
// Work done beside the frame thread: a job runs once, on a worker of a small pool or on the
// first thread that needs its result before a worker has started it, so nobody waits behind
// a queue for work they could do themselves.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pv {

class WorkerPool;

/// One piece of work whose result someone will want. Subclasses do the work in run() and
/// keep its result; complete() is the way to it from any thread.
class Job {
public:
    virtual ~Job() = default;
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    /// Runs the job on this thread if nobody has started it, else waits until it is done.
    /// Afterwards everything run() wrote is visible here.
    void complete();
    /// The same, but while another thread runs this job, runs jobs queued on `pool` here
    /// rather than only waiting: they are as likely to be wanted next.
    void complete(WorkerPool& pool);
    /// True once run() has returned (on whatever thread).
    bool done() const;

protected:
    virtual void run() = 0;

private:
    friend class WorkerPool;
    /// Runs the job here if nobody has started it; false if somebody had.
    bool runIfWaiting();

    enum class State { Waiting, Running, Done };
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Waiting;
};

/// A few threads, started once, that run submitted jobs in the order given. The pool holds
/// jobs weakly: one that its owner dropped before a worker reached it is skipped. Destroying
/// the pool lets the running jobs finish and joins the threads; jobs still queued stay
/// waiting, to be run by whoever completes them.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::weak_ptr<Job> job);
    /// Runs the first queued job on this thread; false when none is queued.
    bool runOne();

    /// Workers worth having for work beside the frame: few, since the frame thread and the
    /// GL driver's own threads need the cores.
    static int suggestedThreads();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace pv
