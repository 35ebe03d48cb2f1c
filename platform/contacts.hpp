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

#include "platform/handle.hpp"
#include "platform/math.hpp"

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
        now_.clear();
        ++clears_;
    }

    size_t size() const { return now_.size(); }
    bool touching(const GameObject& a, const GameObject& b) const;

private:
    struct Entry {
        GameObject* object;
        Bounds bounds;
        uint64_t id;
        bool trigger;
        bool box3d;
    };
    struct Pair {
        uint64_t low, high;  // the ids, low < high
        Handle<GameObject> a, b;  // in the order of the object list
    };
    // A trigger's place in one cell, with a copy of what the comparison
    // reads, so that a cell's triggers are compared from one run of memory.
    struct Cell {
        int32_t x, y;
        uint32_t entry;
        bool box3d;
        float min_x, min_y, max_x, max_y;
    };
    struct Range {
        int32_t x0, x1, y0, y1;  // the cells a collider covers (none when x1 < x0)
    };
    void gather(const std::vector<std::unique_ptr<GameObject>>& objects);
    void broad_phase();
    void consider(uint32_t i, uint32_t j);

    std::vector<Pair> now_;  // sorted by (low, high)
    uint64_t clears_ = 0;
    // Scratch, kept between tests to spare allocations.
    std::vector<Entry> entries_;
    std::vector<uint64_t> found_;  // first << 32 | second, places in entries_
    std::vector<uint32_t> wide_;   // entries compared with everything
    std::vector<char> wide_flag_;
    std::vector<Range> ranges_;
    std::vector<Cell> cells_, sorted_;
    std::vector<uint32_t> bucket_start_, fill_;
    std::vector<float> sizes_;
    float cell_ = 1;
    uint32_t cell_count_ = 0;     // colliders when the cell was taken
    uint32_t tests_since_cell_ = 64;
};

}  // namespace sc
