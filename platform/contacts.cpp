#include "platform/contacts.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/game_object.hpp"

namespace sc {

namespace {

// A collider spanning more cells than this is compared with every other.
constexpr double kMaxCells = 64;
// Cell numbers stay well inside 32 bits.
constexpr double kMaxCellNumber = 1 << 30;

bool finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

bool before(uint64_t al, uint64_t ah, uint64_t bl, uint64_t bh) { return al != bl ? al < bl : ah < bh; }

}  // namespace

void Contacts::gather(const std::vector<std::unique_ptr<GameObject>>& objects) {
    entries_.clear();
    for (const auto& o : objects) {
        const Collider* c = o->get<Collider>();
        if (!c || !c->enabled || o->destroying() || !o->active_in_hierarchy()) continue;
        entries_.push_back({o.get(), o->collider_bounds(), o->id(), c->trigger, c->kind == ColliderKind::Box3D});
    }
}

void Contacts::consider(uint32_t i, uint32_t j) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    if (a.box3d != b.box3d || !(a.trigger || b.trigger)) return;
    if (!a.bounds.overlaps(b.bounds, a.box3d)) return;
    found_.push_back(uint64_t(i) << 32 | j);
}

void Contacts::broad_phase() {
    found_.clear();
    wide_.clear();
    cells_.clear();
    ranges_.clear();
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
            if (!e.bounds.empty && finite(e.bounds))
                sizes_.push_back(std::max(e.bounds.max.x - e.bounds.min.x, e.bounds.max.y - e.bounds.min.y));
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
    wide_flag_.assign(n, 0);
    ranges_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        const Bounds& b = e.bounds;
        Range& r = ranges_[i];
        r = {0, -1, 0, -1};
        if (b.empty) continue;  // overlaps nothing
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool wide = !finite(b);
        if (!wide) {
            x0 = cell_of(b.min.x), x1 = cell_of(b.max.x), y0 = cell_of(b.min.y), y1 = cell_of(b.max.y);
            wide = (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells || std::fabs(x0) > kMaxCellNumber ||
                   std::fabs(x1) > kMaxCellNumber || std::fabs(y0) > kMaxCellNumber || std::fabs(y1) > kMaxCellNumber;
        }
        if (wide) {
            wide_flag_[i] = 1;
            wide_.push_back(i);
            continue;
        }
        r = {int32_t(x0), int32_t(x1), int32_t(y0), int32_t(y1)};
        if (!e.trigger) continue;
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x)
                cells_.push_back({x, y, i, e.box3d, b.min.x, b.min.y, b.max.x, b.max.y});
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

        // Every collider looks up the triggers in its cells; each pair once,
        // in the cell of the low corner of their common box (two triggers:
        // from the earlier one).
        for (uint32_t i = 0; i < n; ++i) {
            const Range& r = ranges_[i];
            if (r.x1 < r.x0) continue;
            const Entry& e = entries_[i];
            const Bounds& b = e.bounds;
            int32_t x0 = r.x0, x1 = r.x1, y0 = r.y0, y1 = r.y1;
            if (dense) {
                x0 = std::max(x0, gx0), x1 = std::min(x1, gx1), y0 = std::max(y0, gy0), y1 = std::min(y1, gy1);
            }
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) {
                    const size_t k = bucket_of(x, y);
                    for (uint32_t p = bucket_start_[k], to = bucket_start_[k + 1]; p < to; ++p) {
                        const Cell& c = sorted_[p];
                        if (c.x != x || c.y != y || c.entry == i || c.box3d != e.box3d) continue;
                        if (e.trigger && c.entry < i) continue;
                        if (b.max.x < c.min_x || c.max_x < b.min.x || b.max.y < c.min_y || c.max_y < b.min.y) continue;
                        if (cell_of(std::max(b.min.x, c.min_x)) != x || cell_of(std::max(b.min.y, c.min_y)) != y) continue;
                        consider(std::min(i, c.entry), std::max(i, c.entry));
                    }
                }
        }
    }
    for (uint32_t w : wide_)
        for (uint32_t j = 0; j < n; ++j) {
            if (j == w || (wide_flag_[j] && j < w)) continue;  // two wide ones: once, from the first
            consider(std::min(w, j), std::max(w, j));
        }
    std::sort(found_.begin(), found_.end());
}

void Contacts::test(const std::vector<std::unique_ptr<GameObject>>& objects, bool with_stays, const Notify& notify) {
    gather(objects);
    broad_phase();

    // Objects are listed in the order they were made, which is the order of
    // their ids: the first of a pair found is its lower id.
    std::vector<Pair> next;
    next.reserve(found_.size());
    std::vector<uint32_t> entered, stayed;
    auto known = [this](uint64_t low, uint64_t high) {
        auto it = std::lower_bound(now_.begin(), now_.end(), std::pair{low, high}, [](const Pair& p, const auto& k) {
            return before(p.low, p.high, k.first, k.second);
        });
        return it != now_.end() && it->low == low && it->high == high;
    };
    for (uint64_t f : found_) {
        const Entry& a = entries_[uint32_t(f >> 32)];
        const Entry& b = entries_[uint32_t(f)];
        uint64_t low = std::min(a.id, b.id), high = std::max(a.id, b.id);
        bool a_low = a.id == low;
        next.push_back({low, high, Handle<GameObject>(a_low ? a.object : b.object),
                        Handle<GameObject>(a_low ? b.object : a.object)});
        (known(low, high) ? stayed : entered).push_back(uint32_t(next.size() - 1));
    }

    // Remember who is in contact before anyone hears (handlers may destroy or disable).
    std::vector<Pair> sorted = next;
    std::sort(sorted.begin(), sorted.end(), [](const Pair& x, const Pair& y) { return before(x.low, x.high, y.low, y.high); });
    std::vector<Pair> left;
    {
        size_t k = 0;
        for (Pair& p : now_) {
            while (k < sorted.size() && before(sorted[k].low, sorted[k].high, p.low, p.high)) ++k;
            if (k < sorted.size() && sorted[k].low == p.low && sorted[k].high == p.high) continue;
            left.push_back(std::move(p));
        }
    }
    now_ = std::move(sorted);

    for (const Pair& p : left) notify(p.a, p.b, TriggerEvent::Exit);
    for (uint32_t k : entered) notify(next[k].a, next[k].b, TriggerEvent::Enter);
    if (!with_stays) return;
    for (uint32_t k : stayed) notify(next[k].a, next[k].b, TriggerEvent::Stay);
}

void Contacts::drop_destroyed(const Left& left) {
    // Each pair is looked at in its turn, after the handlers before it have
    // run (one of them may destroy another object touching something).
    std::vector<Pair> old;
    old.swap(now_);
    std::vector<Pair> kept;
    kept.reserve(old.size());
    uint64_t clears = clears_;
    for (Pair& p : old) {
        GameObject* a = p.a.get();
        GameObject* b = p.b.get();
        bool gone_a = !a || a->destroying(), gone_b = !b || b->destroying();
        if (!gone_a && !gone_b) {
            kept.push_back(std::move(p));
            continue;
        }
        if (a && b && gone_a != gone_b) left(gone_a ? *b : *a, gone_a ? *a : *b);
        if (clears != clears_) return;  // a handler loaded another scene
    }
    now_ = std::move(kept);
}

bool Contacts::touching(const GameObject& a, const GameObject& b) const {
    uint64_t low = std::min(a.id(), b.id()), high = std::max(a.id(), b.id());
    return std::any_of(now_.begin(), now_.end(), [&](const Pair& p) { return p.low == low && p.high == high; });
}

}  // namespace sc
