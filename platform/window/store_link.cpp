/*
 * Turns a store link into a web address and starts the desktop's opener on it. store_web_url does
 * the checking and gives an empty string on refusal, so a caller tests for that before passing the
 * result to open_in_browser. The two share no state.
 */
#include "platform/window/store_link.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <vector>

extern char** environ;

namespace sc {

namespace {

// Unreserved characters, "=" and "&" between parameters, and %XX escapes.
bool encoded_query(const std::string& q) {
    if (q.empty()) return false;
    for (size_t i = 0; i < q.size(); ++i) {
        auto c = static_cast<unsigned char>(q[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '=' || c == '&') continue;
        // Both hex digits must lie inside the string, so a query ending in "%2" is refused.
        if (c == '%' && i + 2 < q.size() && std::isxdigit(static_cast<unsigned char>(q[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(q[i + 2]))) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

std::string store_web_url(const std::string& link) {
    const std::string details = "market://details?", search = "market://search?";
    if (link.rfind(details, 0) == 0) {
        std::string q = link.substr(details.size());
        return encoded_query(q) ? "https://play.google.com/store/apps/details?" + q : std::string{};
    }
    if (link.rfind(search, 0) == 0) {
        std::string q = link.substr(search.size());
        // The checked query keeps its text and gains one parameter: "q=hill" becomes
        // "q=hill&c=apps".
        return encoded_query(q) ? "https://play.google.com/store/search?" + q + "&c=apps" : std::string{};
    }
    return {};
}

bool open_in_browser(const std::string& url) {
    if (url.rfind("https://", 0) != 0) return false;
    // The child is not waited for; SIGCHLD is left to reap it.
    std::signal(SIGCHLD, SIG_IGN);
    // The list must end in a null pointer, and url has to outlive the spawn call because its
    // buffer is passed directly.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    return posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0;
}

}  // namespace sc
