// Store links become the store's web pages; anything else is not opened.

#include <gtest/gtest.h>

#include "platform/window/store_link.hpp"

namespace sc {
namespace {

TEST(StoreLink, TurnsStoreLinksIntoWebPagesAndRefusesTheRest) {
    // The first two rows expect a full page address; the others are refused and share one result.
    struct Case {
        const char* link;
        const char* url;
    } cases[] = {
        {"market://details?id=com.example.sitecrew", "https://play.google.com/store/apps/details?id=com.example.sitecrew"},
        {"market://search?q=pub%3AZelo%20Games", "https://play.google.com/store/search?q=pub%3AZelo%20Games&c=apps"},
        {"market://details?id=a b", ""},             // not encoded
        {"market://details?id=x;rm -rf", ""},
        {"market://details?id=%zz", ""},             // a broken escape
        {"market://details?", ""},
        {"https://example.com", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A search keeps its escapes, %3A and %20, as they came and gains &c=apps; a details link
        // only has its front replaced.
        EXPECT_EQ(store_web_url(c.link), c.url);
    }
}

TEST(StoreLink, OnlyWebAddressesGoToTheBrowser) {
    // A store link has to go through store_web_url first; handed over as it is, it's refused. So
    // is text shaped like a command-line option.
    EXPECT_FALSE(open_in_browser("market://details?id=x"));
    EXPECT_FALSE(open_in_browser("-h"));
}

}  // namespace
}  // namespace sc
