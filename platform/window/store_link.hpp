#pragma once
// Store links on the desktop: a phone's store link ("market://details?id=...",
// "market://search?q=...") becomes the store's web page, which the system's
// browser opens. Only those two forms with an already percent-encoded query
// are turned into a web address; anything else is refused.

#include <functional>
#include <string>

namespace sc {

// The web page for a store link; empty when the link is not one we open.
std::string store_web_url(const std::string& link);

// Hands a web address to the system's browser (xdg-open, no shell in
// between); false when it cannot be started.
bool open_in_browser(const std::string& url);

}  // namespace sc
