#include "platform/engine/contacts.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/engine/game_object.hpp"

namespace sc {

namespace {

// A collider spanning more cells than this is compared with every other.
constexpr double kMaxCells = 64;
// Cell numbers stay well inside 32 bits.
constexpr double kMaxCellNumber = 1 << 30;

enum : uint8_t { kTrigger = 1, kBox3D = 2, kEmpty = 4, kWide = 8, kNoCell = 16 };

bool finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

bool before(uint64_t al, uint64_t ah, uint64_t bl, uint64_t bh) { return al != bl ? al < bl : ah < bh; }

// Sorts pairs of places (first << 32 | second, both below n): a radix sort
// over the bits the places use, a byte at a time, where there are enough
// pairs to pay for its counts.
void sort_pairs(std::vector<uint64_t>& v, std::vector<uint64_t>& scratch, uint32_t n) {
    if (v.size() < 256) {
        std::sort(v.begin(), v.end());
        return;
    }
    int bits = 1;
    while (bits < 32 && (uint64_t(1) << bits) < n) ++bits;
    scratch.resize(v.size());
    size_t count[257];
    for (int half = 0; half < 64; half += 32)
        for (int shift = half; shift < half + bits; shift += 8) {
            std::fill(std::begin(count), std::end(count), 0);
            for (uint64_t x : v) ++count[((x >> shift) & 0xff) + 1];
            for (int d = 1; d <= 256; ++d) count[d] += count[d - 1];
            for (uint64_t x : v) scratch[count[(x >> shift) & 0xff]++] = x;
            v.swap(scratch);
        }
}

}  // namespace

void Contacts::gather(const std::vector<std::unique_ptr<GameObject>>& objects) {
    entries_.clear();
    bodies_.clear();
    for (const auto& o : objects) {
        const Collider* c = o->get<Collider>();
        if (!c || !c->enabled || o->destroying() || !o->active_in_hierarchy()) continue;
        const Bounds b = o->collider_bounds();
        const uint8_t flags = uint8_t((c->trigger ? kTrigger : 0) | (c->kind == ColliderKind::Box3D ? kBox3D : 0) |
                                      (b.empty ? kEmpty | kNoCell : 0));
        entries_.push_back({b.min.x, b.min.y, b.max.x, b.max.y, 0, 0, 0, 0, flags});
        bodies_.push_back({o.get(), o->id(), b.min.z, b.max.z});
    }
}

// The test of a pair: as Bounds::overlaps, depth only for 3D boxes.
void Contacts::consider(uint32_t i, uint32_t j) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    if ((a.flags ^ b.flags) & kBox3D || !((a.flags | b.flags) & kTrigger) || (a.flags | b.flags) & kEmpty) return;
    if (a.max_x < b.min_x || b.max_x < a.min_x || a.max_y < b.min_y || b.max_y < a.min_y) return;
    if (a.flags & kBox3D && (bodies_[i].max_z < bodies_[j].min_z || bodies_[j].max_z < bodies_[i].min_z)) return;
    found_.push_back(uint64_t(i) << 32 | j);
}

void Contacts::broad_phase() {
    found_.clear();
    wide_.clear();
    cells_.clear();
    const uint32_t n = uint32_t(entries_.size());
    if (n < 2) return;

    // The cell: twice the median collider, so that most colliders cover one
    // to four cells. Taken again every 64 tests or when the number of
    // colliders has changed by a quarter; it decides only how fast the
    // pairs are found, never which.
    if (++tests_since_cell_ >= 64 || n > cell_count_ + cell_count_ / 4 || n < cell_count_ - cell_count_ / 4) {
        tests_since_cell_ = 0;
        cell_count_ = n;
        sizes_.clear();
        for (const Entry& e : entries_)
            if (!(e.flags & kEmpty) && finite(e.min_x, e.min_y, e.max_x, e.max_y))
                sizes_.push_back(std::max(e.max_x - e.min_x, e.max_y - e.min_y));
        cell_ = 1;
        if (!sizes_.empty()) {
            auto mid = sizes_.begin() + std::ptrdiff_t(sizes_.size() / 2);
            std::nth_element(sizes_.begin(), mid, sizes_.end());
            if (*mid > 0 && std::isfinite(*mid * 2)) cell_ = *mid * 2;
        }
    }
    const double inv = 1.0 / double(cell_);
    auto cell_of = [inv](float v) { return std::floor(double(v) * inv); };

    // Each collider's cells; a wide one (or one with unusable bounds) is
    // compared with everything instead. Triggers go into the grid.
    for (uint32_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.flags & kEmpty) continue;  // overlaps nothing
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool wide = !finite(e.min_x, e.min_y, e.max_x, e.max_y);
        if (!wide) {
            x0 = cell_of(e.min_x), x1 = cell_of(e.max_x), y0 = cell_of(e.min_y), y1 = cell_of(e.max_y);
            wide = (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells || std::fabs(x0) > kMaxCellNumber ||
                   std::fabs(x1) > kMaxCellNumber || std::fabs(y0) > kMaxCellNumber || std::fabs(y1) > kMaxCellNumber;
        }
        if (wide) {
            e.flags |= kWide | kNoCell;
            wide_.push_back(i);
            continue;
        }
        e.x0 = int32_t(x0), e.y0 = int32_t(y0);
        e.dx = uint8_t(x1 - x0), e.dy = uint8_t(y1 - y0);  // at most 63: the cells are at most 64
        if (!(e.flags & kTrigger)) continue;
        const bool box3d = e.flags & kBox3D;
        for (int32_t y = e.y0; y <= e.y0 + e.dy; ++y)
            for (int32_t x = e.x0; x <= e.x0 + e.dx; ++x)
                cells_.push_back({x, y, e.x0, e.y0, i, box3d, e.min_x, e.min_y, e.max_x, e.max_y});
    }

    if (!cells_.empty()) {
        // The triggers' cells into buckets (a counting sort, keeping the
        // entries' order within a bucket): one bucket a cell, row by row,
        // over the extent the triggers cover when that is not much more than
        // the cells in use; else by a hash of the cell numbers.
        int32_t gx0 = INT32_MAX, gy0 = INT32_MAX, gx1 = INT32_MIN, gy1 = INT32_MIN;
        for (const Cell& c : cells_) {
            gx0 = std::min(gx0, c.x);
            gy0 = std::min(gy0, c.y);
            gx1 = std::max(gx1, c.x);
            gy1 = std::max(gy1, c.y);
        }
        const int64_t width = int64_t(gx1) - gx0 + 1, height = int64_t(gy1) - gy0 + 1;
        const bool dense = width * height <= int64_t(cells_.size()) * 4 + 64;
        size_t buckets = 16;
        if (dense) buckets = size_t(width * height);
        else
            while (buckets < cells_.size() * 2) buckets *= 2;
        auto bucket_of = [&](int32_t x, int32_t y) {
            if (dense) return size_t((int64_t(y) - gy0) * width + (int64_t(x) - gx0));
            uint64_t h = (uint64_t(uint32_t(x)) << 32 | uint32_t(y)) * 0x9E3779B97F4A7C15ull;
            return size_t(h >> 32) & (buckets - 1);
        };
        bucket_start_.assign(buckets + 1, 0);
        for (const Cell& c : cells_) ++bucket_start_[bucket_of(c.x, c.y) + 1];
        for (size_t k = 1; k <= buckets; ++k) bucket_start_[k] += bucket_start_[k - 1];
        sorted_.resize(cells_.size());
        fill_.assign(bucket_start_.begin(), bucket_start_.end() - 1);
        for (const Cell& c : cells_) sorted_[fill_[bucket_of(c.x, c.y)]++] = c;
        // Most buckets are empty: a bit a bucket, small enough to stay in
        // the nearest cache, spares looking into them.
        used_.assign((buckets + 63) / 64, 0);
        for (size_t k = 0; k < buckets; ++k)
            if (bucket_start_[k + 1] != bucket_start_[k]) used_[k / 64] |= uint64_t(1) << (k % 64);

        // Every collider looks up the triggers in its cells; each pair once,
        // in the cell of the low corner of their common box (two triggers:
        // from the earlier one). That cell is the later of the two first
        // cells on each axis, the cell of a place only growing with it.
        for (uint32_t i = 0; i < n; ++i) {
            const Entry& e = entries_[i];
            if (e.flags & kNoCell) continue;
            const bool box3d = e.flags & kBox3D, trigger = e.flags & kTrigger;
            int32_t x0 = e.x0, x1 = e.x0 + e.dx, y0 = e.y0, y1 = e.y0 + e.dy;
            if (dense) {
                x0 = std::max(x0, gx0), x1 = std::min(x1, gx1), y0 = std::max(y0, gy0), y1 = std::min(y1, gy1);
            }
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) {
                    const size_t k = bucket_of(x, y);
                    if (!(used_[k / 64] >> (k % 64) & 1)) continue;
                    for (uint32_t p = bucket_start_[k], to = bucket_start_[k + 1]; p < to; ++p) {
                        // One branch for all the tests: which way they go
                        // cannot be foreseen, and a mispredicted branch
                        // costs more than the tests.
                        const Cell& c = sorted_[p];
                        const bool take = (c.x == x) & (c.y == y) & (c.entry != i) & (c.box3d == box3d) &
                                          !(trigger & (c.entry < i)) & !(e.max_x < c.min_x) & !(c.max_x < e.min_x) &
                                          !(e.max_y < c.min_y) & !(c.max_y < e.min_y) &
                                          (std::max(e.x0, c.x0) == x) & (std::max(e.y0, c.y0) == y);
                        if (take) consider(std::min(i, c.entry), std::max(i, c.entry));
                    }
                }
        }
    }
    for (uint32_t w : wide_)
        for (uint32_t j = 0; j < n; ++j) {
            if (j == w || (entries_[j].flags & kWide && j < w)) continue;  // two wide ones: once, from the first
            consider(std::min(w, j), std::max(w, j));
        }
    sort_pairs(found_, sorted_found_, n);
}

void Contacts::test(const std::vector<std::unique_ptr<GameObject>>& objects, bool with_stays, const Notify& notify) {
    gather(objects);
    broad_phase();

    // The pairs found, by their ids. The object list is in the order of the
    // ids (objects are listed as they were made), so the pairs come sorted
    // as the contacts are; they are sorted only if not.
    struct Found {
        uint64_t low, high;
        uint32_t place;  // in found_
    };
    std::vector<Found> order;
    order.reserve(found_.size());
    bool in_order = true;
    for (uint64_t f : found_) {
        const uint64_t a = bodies_[uint32_t(f >> 32)].id, b = bodies_[uint32_t(f)].id;
        Found k{std::min(a, b), std::max(a, b), uint32_t(order.size())};
        if (!order.empty() && !before(order.back().low, order.back().high, k.low, k.high)) in_order = false;
        order.push_back(k);
    }
    if (!in_order)
        std::sort(order.begin(), order.end(), [](const Found& x, const Found& y) { return before(x.low, x.high, y.low, y.high); });

    // One walk through the last contacts and the pairs found, both sorted: a
    // pair in both stays and keeps its handles, one only found enters, one
    // only known leaves. The contacts are remembered before anyone hears
    // (handlers may destroy, disable, clear or test again).
    std::shared_ptr<PairList> old = std::move(now_);
    const bool own = old.use_count() == 1;  // else a test further up is still telling it
    auto take = [own](Pair& p) { return own ? std::move(p) : p; };
    auto fresh = std::make_shared<PairList>();
    fresh->reserve(order.size());
    std::vector<Pair> left;
    std::vector<uint32_t> at(order.size());  // a found pair's place in fresh
    std::vector<char> stays(order.size());
    size_t k = 0;
    for (const Found& f : order) {
        while (k < old->size() && before((*old)[k].low, (*old)[k].high, f.low, f.high)) left.push_back(take((*old)[k++]));
        at[f.place] = uint32_t(fresh->size());
        if (k < old->size() && (*old)[k].low == f.low && (*old)[k].high == f.high) {
            stays[f.place] = 1;
            fresh->push_back(take((*old)[k++]));
        } else {
            const uint64_t pair = found_[f.place];
            const Body& a = bodies_[uint32_t(pair >> 32)];
            const Body& b = bodies_[uint32_t(pair)];
            const bool a_low = a.id == f.low;
            fresh->push_back({f.low, f.high, Handle<GameObject>(a_low ? a.object : b.object),
                              Handle<GameObject>(a_low ? b.object : a.object)});
        }
    }
    while (k < old->size()) left.push_back(take((*old)[k++]));
    old.reset();
    now_ = fresh;

    // Leaves (by the ids), then enters, then stays, each in the order found.
    for (const Pair& p : left) notify(p.a, p.b, TriggerEvent::Exit);
    for (size_t f = 0; f < at.size(); ++f)
        if (!stays[f]) notify((*fresh)[at[f]].a, (*fresh)[at[f]].b, TriggerEvent::Enter);
    if (!with_stays) return;
    for (size_t f = 0; f < at.size(); ++f)
        if (stays[f]) notify((*fresh)[at[f]].a, (*fresh)[at[f]].b, TriggerEvent::Stay);
}

void Contacts::drop_destroyed(const Left& left) {
    // Each pair is looked at in its turn, after the handlers before it have
    // run (one of them may destroy another object touching something).
    std::shared_ptr<PairList> old = std::move(now_);
    now_ = std::make_shared<PairList>();
    const bool own = old.use_count() == 1;
    auto kept = std::make_shared<PairList>();
    kept->reserve(old->size());
    uint64_t clears = clears_;
    for (Pair& p : *old) {
        GameObject* a = p.a.get();
        GameObject* b = p.b.get();
        bool gone_a = !a || a->destroying(), gone_b = !b || b->destroying();
        if (!gone_a && !gone_b) {
            kept->push_back(own ? std::move(p) : p);
            continue;
        }
        if (a && b && gone_a != gone_b) left(gone_a ? *b : *a, gone_a ? *a : *b);
        if (clears != clears_) return;  // a handler loaded another scene
    }
    now_ = std::move(kept);
}

bool Contacts::touching(const GameObject& a, const GameObject& b) const {
    uint64_t low = std::min(a.id(), b.id()), high = std::max(a.id(), b.id());
    return std::any_of(now_->begin(), now_->end(), [&](const Pair& p) { return p.low == low && p.high == high; });
}

}  // namespace sc
