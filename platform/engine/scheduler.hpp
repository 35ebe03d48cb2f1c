#pragma once
// Timed calls: operations called by name after a delay, and routines waiting
// for a frame or for seconds of game or real time. Wake times are kept on
// the engine's double clocks, so a wait late in a long run still ends on
// its frame. Entries due at the same time run in the order they were made.
//
// The scheduler survives its own callbacks: a call or routine may add
// entries (they wait for the next pass, even when due at once) or stop its
// behaviour's routines (every routine of it is dropped, the ones already
// taken out for this pass included). Entries of a behaviour that is gone or
// being destroyed are dropped, and a routine does not run while its object
// is inactive.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/base/routine.hpp"

namespace sc {

class Behaviour;

class Scheduler {
public:
    // Calls `op` of a behaviour (a delayed call's turn).
    using Call = std::function<void(Behaviour& b, const std::string& op)>;
    // Resumes a routine to its next wait, guarding against what it throws.
    using Resume = std::function<void(Routine& r)>;

    Scheduler(const double& game_clock, const double& real_clock, Call call, Resume resume)
        : game_clock_(game_clock), real_clock_(real_clock), call_(std::move(call)), resume_(std::move(resume)) {}

    // `op` of `b` after `delay` seconds of game time.
    void call_later(Behaviour& b, std::string op, float delay);
    // Runs the routine at once up to its first wait, then schedules it.
    void start(Behaviour& b, Routine r);
    // Drops every routine of `b` (delayed calls stay).
    void stop(Behaviour& b);
    // One pass: what waited for this frame, then what is due on each clock.
    void run();

    // While held, a wait in seconds counts from the clock as it stands at
    // release(), not as it stands now: for work done ahead of the frame it
    // belongs to (a new scene's starts, before its first frame is drawn),
    // which keeps its waits ending on the frames they would have ended on.
    void hold() { held_ = true; }
    void release();

    size_t pending() const { return game_.size() + real_.size() + next_frame_.size() + waiting_.size(); }

private:
    struct Timed {
        double wake = 0;
        uint64_t seq = 0;
        uint64_t epoch = 0;                     // the owner's routine epoch when scheduled
        Handle<Behaviour> owner;
        std::string op;                         // a delayed call, or
        std::shared_ptr<Routine> routine;       // a routine to resume
    };
    struct Later {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
        }
    };
    using Queue = std::priority_queue<Timed, std::vector<Timed>, Later>;

    void schedule(Handle<Behaviour> owner, std::shared_ptr<Routine> r, uint64_t epoch);
    void run_one(Timed& t);
    void drain(Queue& q, double now, uint64_t last);
    // Queues a timed entry `delay` seconds from now on its clock (or from release()).
    void push_timed(Timed t, bool real, double delay);

    const double& game_clock_;
    const double& real_clock_;
    Call call_;
    Resume resume_;
    Queue game_, real_;
    std::vector<Timed> next_frame_;
    // Made while held: their wake is a delay until release() adds the clock.
    struct Waiting {
        Timed timed;
        bool real = false;
    };
    std::vector<Waiting> waiting_;
    bool held_ = false;
    uint64_t seq_ = 0;
};

}  // namespace sc
