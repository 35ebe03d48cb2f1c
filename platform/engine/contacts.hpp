#pragma once
// Trigger contacts between colliders: which pairs overlap at a test and what
// changed since the last one (enter and leave by set difference).
//
// A pair counts when both colliders are of one kind (2D with 2D, 3D with
// 3D), at least one of them is a trigger, and their world bounds overlap
// (touching edges count; 3D boxes must overlap in depth too). Disabled
// colliders and inactive or destroyed objects take no part.
//
// Broad phase: a pair needs a trigger, so the triggers go into the cells of
// a uniform grid that their bounds cover (a cell is about twice the median
// collider; the cells are numbered row by row over the triggers' extent, or
// hashed when that extent is mostly empty), and every collider is compared
// only with the triggers in its own cells, each pair once, in the cell
// holding the low corner of their common box; a collider spanning very many
// cells (or with unusable bounds) is compared with every other instead. The pairs
// found are then put in the order a comparison of every pair would find
// them (by the place of the first object in the object list, then of the
// second), so that a test's events come in one order whatever the grid:
// leaves (by the objects' ids), then enters, then stays.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace sc {

class GameObject;

enum class TriggerEvent { Enter, Stay, Exit };

class Contacts {
public:
    // Hears one event of a pair; the receiver tells both objects (each still
    // alive when its turn comes).
    using Notify = std::function<void(const Handle<GameObject>& a, const Handle<GameObject>& b, TriggerEvent e)>;
    // Hears that `leaver` is being destroyed while touching `survivor`.
    using Left = std::function<void(GameObject& survivor, GameObject& leaver)>;

    // Tests the colliders of `objects` (in their order) against the last
    // test and tells what changed. Stays are told only `with_stays` (a
    // physics step); the contacts are remembered before anyone is told.
    void test(const std::vector<std::unique_ptr<GameObject>>& objects, bool with_stays, const Notify& notify);
    // Ends every contact of an object being destroyed (or gone); a survivor
    // touching it hears it leave.
    void drop_destroyed(const Left& left);
    void clear() {
        now_ = std::make_shared<PairList>();
        ++clears_;
    }

    size_t size() const { return now_->size(); }
    bool touching(const GameObject& a, const GameObject& b) const;

private:
    // What the grid reads of a collider, kept small so that ten thousand
    // stay near in the caches; the rest is in a Body at the same place.
    struct Entry {
        float min_x, min_y, max_x, max_y;
        int32_t x0, y0;  // its first cell, when it has one
        uint8_t dx, dy;  // the cells it spans beyond the first
        uint8_t flags;   // kTrigger, kBox3D, kEmpty, kWide, kNoCell
    };
    struct Body {
        GameObject* object;
        uint64_t id;
        float min_z, max_z;
    };
    struct Pair {
        uint64_t low, high;  // the ids, low < high
        Handle<GameObject> a, b;  // of the low id, of the high one
    };
    // A trigger's place in one cell, with a copy of what the comparison
    // reads, so that a cell's triggers are compared from one run of memory.
    struct Cell {
        int32_t x, y;
        int32_t x0, y0;  // the trigger's first cell
        uint32_t entry;
        bool box3d;
        float min_x, min_y, max_x, max_y;
    };
    void gather(const std::vector<std::unique_ptr<GameObject>>& objects);
    void broad_phase();
    void consider(uint32_t i, uint32_t j);

    // The contacts, sorted by (low, high). Shared with a test that is
    // telling its events, so that a handler clearing or testing again does
    // not take the handles from under it.
    using PairList = std::vector<Pair>;
    std::shared_ptr<PairList> now_ = std::make_shared<PairList>();
    uint64_t clears_ = 0;
    // Scratch, kept between tests to spare allocations.
    std::vector<Entry> entries_;
    std::vector<Body> bodies_;
    std::vector<uint64_t> found_, sorted_found_;  // first << 32 | second, places in entries_
    std::vector<uint32_t> wide_;   // entries compared with everything
    std::vector<Cell> cells_, sorted_;
    std::vector<uint32_t> bucket_start_, fill_;
    std::vector<uint64_t> used_;  // a bit a bucket holding any trigger
    std::vector<float> sizes_;
    float cell_ = 1;
    uint32_t cell_count_ = 0;     // colliders when the cell was taken
    uint32_t tests_since_cell_ = 64;
};

}  // namespace sc
