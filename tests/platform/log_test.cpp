/*
 * Checks that a log passes written lines to its sinks and also keeps them for reading back, and
 * that either can be switched off without touching the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.hpp"

namespace sc {
namespace {

TEST(Log, KeepsEveryLineAndSinksHearThemUntilRemoved) {
    Log log;
    std::vector<std::string> heard;
    // Declared before the call because the lambda captures it by reference and reads it only once
    // add_sink has returned.
    int id = 0;
    id = log.add_sink([&](const std::string& l) {
        heard.push_back(l);
        if (l == "last") log.remove_sink(id);   // a sink may remove itself while it runs
    });
    for (const char* l : {"Arrow", "last", "after"}) log.write(l);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Arrow", "last", "after"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"Arrow", "last"}));
    EXPECT_TRUE(log.contains("after"));
}

TEST(Log, AGameThatReadsNothingBackKeepsNoLinesButItsSinksHearThemAll) {
    Log log;
    size_t heard = 0;
    log.add_sink([&](const std::string&) { ++heard; });
    log.keep_lines(false);
    for (int i = 0; i < 1000; ++i) log.write("bgScrollling");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(heard, 1000u);
}

}  // namespace
}  // namespace sc
