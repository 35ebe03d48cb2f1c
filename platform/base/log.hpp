#pragma once
// The debug log: plain text lines, exactly as the game writes them. Every
// line is passed to each sink (standard error in a window, the automation
// output headless) and kept, for the automation driver and tests to read;
// a game that nobody reads back keeps none (some behaviours write a line
// every frame, so the kept lines would grow for as long as the game runs).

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

    // Whether written lines are kept (they are unless told otherwise).
    void keep_lines(bool keep) { keep_ = keep; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // True if some line equals `line`.
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    int next_id_ = 1;
    bool keep_ = true;
};

}  // namespace sc
