#pragma once
// The debug log: plain text lines, exactly as the game writes them. Every
// line is kept (tests read them) and passed to each sink (standard error in
// a window, the automation output headless).

#include <functional>
#include <string>
#include <vector>

namespace sc {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    void write(const std::string& line);
    // Returns an id for remove_sink.
    int add_sink(Sink s);
    void remove_sink(int id);

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // True if some line equals `line`.
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    int next_id_ = 1;
};

}  // namespace sc
