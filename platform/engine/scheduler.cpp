/*
 * Delayed calls and waiting routines share one entry type, held in a queue for each clock, a list
 * for the next frame and a list for timed waits made while held. push_timed() turns a delay into a
 * wake time and run() takes out what is due. run_one() then makes the call or resumes the routine,
 * which schedule() files again by its new wait. Timed waits made after hold() do not run until
 * release() moves them to a queue.
 */
#include "platform/engine/scheduler.hpp"

#include <algorithm>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/game_object.hpp"

namespace sc {

void Scheduler::call_later(Behaviour& b, std::string op, float delay) {
    Timed t;
    t.seq = ++seq_;
    t.owner = Handle<Behaviour>(&b);
    t.op = std::move(op);
    push_timed(std::move(t), false, double(std::max(0.0f, delay)));
}

void Scheduler::push_timed(Timed t, bool real, double delay) {
    if (held_) {
        t.wake = delay;
        waiting_.push_back({std::move(t), real});
        return;
    }
    t.wake = (real ? real_clock_ : game_clock_) + delay;
    (real ? real_ : game_).push(std::move(t));
}

void Scheduler::release() {
    // Cleared first, or push_timed() would put each entry straight back into waiting_.
    held_ = false;
    std::vector<Waiting> list;
    list.swap(waiting_);
    // Here wake still holds a delay, and moving the entry leaves that number readable. The seq is
    // kept, so ties still run in the order made.
    for (auto& w : list) push_timed(std::move(w.timed), w.real, w.timed.wake);
}

void Scheduler::start(Behaviour& b, Routine r) {
    if (!r.valid()) return;
    auto shared = std::make_shared<Routine>(std::move(r));
    Handle<Behaviour> owner(&b);
    // Read before the first resume, so a stop() from the routine's own body makes schedule() drop
    // it.
    uint64_t epoch = b.routine_epoch_;
    resume_(*shared);
    schedule(owner, shared, epoch);
}

// A routine goes on only while no stop has come since it was started, from
// its own body included.
void Scheduler::schedule(Handle<Behaviour> owner, std::shared_ptr<Routine> r, uint64_t epoch) {
    if (!owner || r->done() || owner->routine_epoch_ != epoch) return;
    Timed t;
    t.seq = ++seq_;
    t.owner = owner;
    t.epoch = epoch;
    t.routine = std::move(r);
    Wait w = t.routine->wait();
    switch (w.kind) {
        case WaitKind::Frame: next_frame_.push_back(std::move(t)); break;
        case WaitKind::GameSeconds: push_timed(std::move(t), false, double(std::max(0.0f, w.seconds))); break;
        case WaitKind::RealSeconds: push_timed(std::move(t), true, double(std::max(0.0f, w.seconds))); break;
    }
}

void Scheduler::stop(Behaviour& b) {
    // Entries already taken out for this pass see the new epoch and are
    // dropped there; the queues are cleared of the rest now.
    ++b.routine_epoch_;
    // A priority_queue gives up only its top, so the queue is emptied and refilled with what
    // stays.
    auto drop = [&b](Queue& q) {
        std::vector<Timed> keep;
        while (!q.empty()) {
            Timed t = q.top();
            q.pop();
            if (!(t.routine && t.owner.same(&b))) keep.push_back(std::move(t));
        }
        for (auto& t : keep) q.push(std::move(t));
    };
    drop(game_);
    drop(real_);
    std::erase_if(next_frame_, [&b](const Timed& t) { return t.routine && t.owner.same(&b); });
    std::erase_if(waiting_, [&b](const Waiting& w) { return w.timed.routine && w.timed.owner.same(&b); });
}

void Scheduler::run_one(Timed& t) {
    Behaviour* b = t.owner.get();
    if (!b || b->destroying()) return;
    if (!t.routine) {
        call_(*b, t.op);
        return;
    }
    // A routine whose turn comes while its object is inactive is dropped, not put off: nothing
    // schedules it again.
    if (t.epoch != b->routine_epoch_ || !b->object().active_in_hierarchy()) return;
    resume_(*t.routine);
    schedule(t.owner, t.routine, t.epoch);
}

void Scheduler::drain(Queue& q, double now, uint64_t last) {
    std::vector<Timed> later;
    while (!q.empty() && q.top().wake <= now + 1e-6) {
        Timed t = q.top();
        q.pop();
        // With last at 7, a zero-delay call made during this pass gets seq 8 and is set aside, so
        // a call that keeps queueing itself cannot hold the loop forever.
        if (t.seq > last) {
            later.push_back(std::move(t));
            continue;
        }
        run_one(t);
    }
    for (auto& t : later) q.push(std::move(t));
}

void Scheduler::run() {
    const uint64_t last = seq_;  // entries added while this runs wait for the next pass
    std::vector<Timed> frames;
    frames.swap(next_frame_);
    for (auto& t : frames) {
        if (t.seq > last) next_frame_.push_back(std::move(t));
        else run_one(t);
    }
    drain(game_, game_clock_, last);
    drain(real_, real_clock_, last);
}

}  // namespace sc
