/*
 * Answers ad and link requests without reaching a network. Each display or video call becomes an
 * AdCall in its adapter's own list plus a log line, while opened links are kept as plain urls.
 * Creating a display ad returns a handle, and later calls carry only that handle, from which the
 * unit id is looked up again.
 */
#include "platform/engine/ads.hpp"

#include "platform/base/log.hpp"

namespace sc {

namespace {

const char* yes_no(bool b) { return b ? "true" : "false"; }
const char* place_name(BannerPlace p) { return p == BannerPlace::Top ? "Top" : "Bottom"; }

}  // namespace

// ---------------------------------------------------------------- display

void OfflineDisplayAds::record(AdCall c) {
    // Calls that know only a handle arrive without a unit and get it from units_, where handle 1
    // is slot 0. A handle that was not given out, such as 0, fails the range test and is still
    // recorded, with its unit left empty.
    if (c.unit.empty() && c.handle >= 1 && size_t(c.handle) <= units_.size()) c.unit = units_[size_t(c.handle - 1)];
    calls.push_back(std::move(c));
}

int OfflineDisplayAds::create_banner(const std::string& unit, BannerPlace place) {
    // Banners and interstitials share this counter and each adds one entry to units_, so the two
    // must advance together: an interstitial created after one banner gets handle 2 and index 1.
    int h = next_++;
    units_.push_back(unit);
    banner_place = place;
    record({"banner.create", unit, h, false, place_name(place)});
    log_.write("ads: banner create unit=" + unit + " position=" + place_name(place) + " handle=" + std::to_string(h));
    return h;
}

void OfflineDisplayAds::load_banner(int banner, const AdRequest& request) {
    record({"banner.load", {}, banner, request.child_directed, {}});
    log_.write("ads: banner load handle=" + std::to_string(banner) +
               " child_directed=" + yes_no(request.child_directed));
}

void OfflineDisplayAds::show_banner(int banner) {
    banner_visible = true;
    record({"banner.show", {}, banner, false, {}});
    log_.write("ads: banner show handle=" + std::to_string(banner));
}

void OfflineDisplayAds::hide_banner(int banner) {
    banner_visible = false;
    record({"banner.hide", {}, banner, false, {}});
    log_.write("ads: banner hide handle=" + std::to_string(banner));
}

int OfflineDisplayAds::create_interstitial(const std::string& unit) {
    int h = next_++;
    units_.push_back(unit);
    record({"interstitial.create", unit, h, false, {}});
    log_.write("ads: interstitial create unit=" + unit + " handle=" + std::to_string(h));
    return h;
}

void OfflineDisplayAds::load_interstitial(int interstitial, const AdRequest& request) {
    record({"interstitial.load", {}, interstitial, request.child_directed, {}});
    log_.write("ads: interstitial load handle=" + std::to_string(interstitial) +
               " child_directed=" + yes_no(request.child_directed));
}

void OfflineDisplayAds::show_interstitial(int interstitial) {
    record({"interstitial.show", {}, interstitial, false, {}});
    log_.write("ads: interstitial show handle=" + std::to_string(interstitial));
}

// ---------------------------------------------------------------- video

bool OfflineVideoAds::supported() {
    calls.push_back({"video.supported", {}, -1, false, {}});
    log_.write("ads: video supported=true");
    return true;
}

void OfflineVideoAds::initialize(const std::string& game_id, bool test_mode) {
    calls.push_back({"video.initialize", game_id, -1, false, {}});
    log_.write("ads: video initialize game=" + game_id + " test_mode=" + yes_no(test_mode));
}

bool OfflineVideoAds::ready(const std::string& placement) {
    calls.push_back({"video.ready", placement, -1, false, {}});
    log_.write("ads: video ready=false");
    return false;
}

void OfflineVideoAds::show(const std::string& placement) {
    calls.push_back({"video.show", placement, -1, false, {}});
    log_.write("ads: video show");
}

// ---------------------------------------------------------------- links

void RecordingLinkOpener::open(const std::string& url) {
    opened.push_back(url);
    log_.write("link: open " + url);
    // Calling an empty std::function throws, hence the test.
    if (forward) forward(url);
}

std::string percent_encode(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 above 127 too. UTF-8 is
    // encoded byte by byte: é (0xC3 0xA9) becomes %C3%A9.
    for (unsigned char c : s) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

RecordingLinkOpener* recording_opener(LinkOpener* links) {
    // Only one wrapper is looked through. A null argument, or an opener of another kind, gives
    // null, so callers must test the result.
    if (LinkOpener* inner = links ? links->behind() : nullptr) links = inner;
    return dynamic_cast<RecordingLinkOpener*>(links);
}

}  // namespace sc
