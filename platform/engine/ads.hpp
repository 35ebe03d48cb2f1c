#pragma once
// What the game needs of the outside services: a display ad network (banner
// and interstitial), a video ad network and a link opener. A phone build
// plugs real adapters in here; this build has offline ones that reach no
// network, record every call and write a debug line for each.

#include <functional>
#include <string>
#include <vector>

namespace sc {

class Log;

struct AdRequest {
    bool child_directed = false;
};

enum class BannerPlace { Top, Bottom };

class DisplayAdNetwork {
public:
    virtual ~DisplayAdNetwork() = default;
    // Handles are small integers chosen by the network.
    virtual int create_banner(const std::string& unit, BannerPlace place) = 0;
    virtual void load_banner(int banner, const AdRequest& request) = 0;
    virtual void show_banner(int banner) = 0;
    virtual void hide_banner(int banner) = 0;
    virtual int create_interstitial(const std::string& unit) = 0;
    virtual void load_interstitial(int interstitial, const AdRequest& request) = 0;
    virtual void show_interstitial(int interstitial) = 0;
};

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    virtual bool supported() = 0;
    virtual void initialize(const std::string& game_id, bool test_mode) = 0;
    virtual bool ready(const std::string& placement) = 0;  // "" = default placement
    virtual void show(const std::string& placement) = 0;
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
    // The opener this one passes its links on to, when it wraps one.
    virtual LinkOpener* behind() { return nullptr; }
};

// One recorded call of an offline adapter.
struct AdCall {
    std::string kind;         // "banner.create", "banner.load", "interstitial.show", "video.ready", "link.open" ...
    std::string unit;         // unit id, game id or url
    int handle = -1;
    bool child_directed = false;
    std::string position;     // "Top" / "Bottom" for banners
};

class OfflineDisplayAds : public DisplayAdNetwork {
public:
    explicit OfflineDisplayAds(Log& log) : log_(log) {}
    int create_banner(const std::string& unit, BannerPlace place) override;
    void load_banner(int banner, const AdRequest& request) override;
    void show_banner(int banner) override;
    void hide_banner(int banner) override;
    int create_interstitial(const std::string& unit) override;
    void load_interstitial(int interstitial, const AdRequest& request) override;
    void show_interstitial(int interstitial) override;

    std::vector<AdCall> calls;
    // Where the banner stands and whether it shows, for a backend that outlines ad slots.
    bool banner_visible = false;
    BannerPlace banner_place = BannerPlace::Bottom;

private:
    void record(AdCall c);
    Log& log_;
    int next_ = 1;
    std::vector<std::string> units_;  // by handle - 1
};

// Reports itself supported, initialises, and never has an ad ready.
class OfflineVideoAds : public VideoAdNetwork {
public:
    explicit OfflineVideoAds(Log& log) : log_(log) {}
    bool supported() override;
    void initialize(const std::string& game_id, bool test_mode) override;
    bool ready(const std::string& placement) override;
    void show(const std::string& placement) override;
    std::vector<AdCall> calls;

private:
    Log& log_;
};

// Records the link and writes a debug line; a backend may also hand it to the system.
class RecordingLinkOpener : public LinkOpener {
public:
    explicit RecordingLinkOpener(Log& log) : log_(log) {}
    void open(const std::string& url) override;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> forward;  // optional: e.g. open in the system browser

private:
    Log& log_;
};

// The recording opener behind a link opener, looking through one that wraps
// it (a gate): where a backend hooks the system's browser in.
RecordingLinkOpener* recording_opener(LinkOpener* links);

struct AdServices {
    DisplayAdNetwork* display = nullptr;
    VideoAdNetwork* video = nullptr;
    LinkOpener* links = nullptr;
};

// Percent-encodes everything outside the unreserved set (RFC 3986).
std::string percent_encode(const std::string& s);

}  // namespace sc
