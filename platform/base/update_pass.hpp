#pragma once
// One pass over a list that the pass's own callbacks may change (add to it,
// or mark items gone): `depth` counts the passes under way, a callback may
// start another, and the list is compacted by `sweep` only once the
// outermost pass ends, so that no pass loses its place.

#include <utility>

namespace sc {

template <class Sweep>
class UpdatePass {
public:
    UpdatePass(int& depth, Sweep sweep) : depth_(depth), sweep_(std::move(sweep)) { ++depth_; }
    ~UpdatePass() {
        if (--depth_ == 0) sweep_();
    }
    UpdatePass(const UpdatePass&) = delete;
    UpdatePass& operator=(const UpdatePass&) = delete;

private:
    int& depth_;
    Sweep sweep_;
};

}  // namespace sc
