#include "platform/base/log.hpp"

#include <algorithm>

namespace sc {

void Log::write(const std::string& line) {
    if (keep_) lines_.push_back(line);
    // A sink may add or remove sinks (itself included) while it runs: call a
    // copy so that no std::function is destroyed while it executes.
    if (sinks_.empty()) return;
    auto sinks = sinks_;
    for (auto& [id, sink] : sinks)
        if (sink) sink(line);
}

int Log::add_sink(Sink s) {
    int id = next_id_++;
    sinks_.emplace_back(id, std::move(s));
    return id;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

bool Log::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace sc
