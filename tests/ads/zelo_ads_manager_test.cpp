/*
 * Tests the class-level ads manager by loading a small scene that carries one, running a frame so
 * that it starts, and reading what reached the display, video and link services. The offline
 * services record their calls and write to the fixture's log, so a test compares call lists, log
 * lines or both. The manager's state belongs to the class and outlives a scene, so it is reset
 * around each test and again inside tests that start over for each case. Set-up gives handle 1 to
 * the banner and 2 to the interstitial, and later expectations count on from there.
 */
#include "ads/zelo_ads_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ads.hpp"
#include "support/engine_fixture.hpp"

namespace sc {
namespace {

// A scene with one manager whose entry carries `fields` (JSON members after the class).
std::string manager_scene(const std::string& fields) {
    std::string entry = R"({"class": "ZeloAdsManager")";
    // The entry is still open here, so the fields follow a comma; with none, the entry holds the
    // class alone and the manager's defaults apply.
    if (!fields.empty()) entry += ", " + fields;
    entry += "}";
    return R"({"objects": [{"name": "ads", "behaviours": [)" + entry + "]}]}";
}

// The three ad ids differ, so a value copied to the wrong place shows up in a comparison.
const std::string kSettings =
    R"("PSBannerID": "ban-1", "PSInterstitialID": "int-1", "PSVideoID": "vid-1",)"
    R"( "GooglePackage": "com.example.sitecrew", "BannerPosition": "Bottom", "GameAccount": "ZeloKids")";

// A video network whose readiness and support the test sets.
class StubVideo : public VideoAdNetwork {
public:
    bool is_supported = true;
    bool is_ready = false;
    // The calls in the order they came; the brackets round a placement make an empty one visible,
    // as in "ready []".
    std::vector<std::string> calls;
    bool supported() override { calls.push_back("supported"); return is_supported; }
    void initialize(const std::string& game_id, bool test_mode) override {
        calls.push_back("initialize " + game_id + (test_mode ? " test" : " live"));
    }
    bool ready(const std::string& placement) override { calls.push_back("ready [" + placement + "]"); return is_ready; }
    void show(const std::string& placement) override { calls.push_back("show [" + placement + "]"); }
};

class AdsTest : public test::EngineTest {
protected:
    void SetUp() override {
        ZeloAdsManager::reset_for_tests();
        // The engine is given the addresses of the fixture's own services, so a test can read
        // their records directly or swap one for its own.
        engine.ads() = AdServices{&display, &video, &links};
    }
    void TearDown() override { ZeloAdsManager::reset_for_tests(); }

    // Loads a manager scene and runs its first frame (the manager starts).
    void start_manager(const std::string& fields = kSettings) {
        // ASSERT_TRUE returns from this helper only: after a failed load the calling test still
        // runs on, with the failure recorded.
        ASSERT_TRUE(load_fixture("menu", manager_scene(fields))) << engine.last_load_error();
        frames(1);
    }
    ZeloAdsManager& manager() { return *engine.find("ads")->get_behaviour<ZeloAdsManager>(); }

    // Flattens each display call to its kind and handle, such as "banner.create 1", so that one
    // vector comparison checks order, handles and the absence of extra calls.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (auto& c : display.calls) out.push_back(c.kind + " " + std::to_string(c.handle));
        return out;
    }

    OfflineDisplayAds display{log};
    OfflineVideoAds video{log};
    RecordingLinkOpener links{log};
};

TEST_F(AdsTest, FirstStartCopiesTheSettingsAndSetsUpBannerInterstitialAndVideo) {
    start_manager();
    using Z = ZeloAdsManager;
    EXPECT_TRUE(Z::FirstTimeFlag);
    EXPECT_EQ(Z::AMBannerLoc, "ban-1");
    EXPECT_EQ(Z::AMInterstitialLoc, "int-1");
    EXPECT_EQ(Z::AndroidVideoIDLoc, "vid-1");
    EXPECT_EQ(Z::GooglePackageLoc, "com.example.sitecrew");
    EXPECT_EQ(Z::BannerPosLoc, "Bottom");
    EXPECT_EQ(Z::AccountNameLoc, "ZeloKids");

    // Banners and interstitials draw handles from one sequence, which is why the interstitial gets
    // 2 and not 1.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"banner.create 1", "banner.load 1", "banner.show 1",
                                                 "interstitial.create 2", "interstitial.load 2"}));
    EXPECT_EQ(display.calls[0].unit, "ban-1");
    EXPECT_EQ(display.calls[0].position, "Bottom");
    // Index 3 is the interstitial's creation, after the banner's create, load and show at 0 to 2.
    EXPECT_EQ(display.calls[3].unit, "int-1");
    EXPECT_TRUE(display.banner_visible);
    EXPECT_EQ(display.banner_place, BannerPlace::Bottom);
    EXPECT_EQ(Z::banner, 1);
    EXPECT_EQ(Z::interstitial, 2);

    // Each line is looked for on its own, so this loop checks the wording and values but not the
    // order.
    for (const char* line : {"ads: banner create unit=ban-1 position=Bottom handle=1",
                             "ads: banner load handle=1 child_directed=true", "ads: banner show handle=1",
                             "ads: interstitial create unit=int-1 handle=2",
                             "ads: interstitial load handle=2 child_directed=true", "ads: video supported=true",
                             "ads: video initialize game=vid-1 test_mode=false"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(AdsTest, BannerPositionFollowsTheSetting) {
    struct Case {
        const char* field;
        const char* position;
        BannerPlace place;
    } cases[] = {
        {R"("BannerPosition": "Bottom")", "Bottom", BannerPlace::Bottom},
        {R"("BannerPosition": "Top")", "Top", BannerPlace::Top},
        {"", "Top", BannerPlace::Top},  // the first position is the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Without the reset, the second and third cases would count as later instances and create
        // no banner.
        ZeloAdsManager::reset_for_tests();
        display.calls.clear();
        // Starts from the opposite of the expected place, so the check below passes only if
        // creating the banner really changed it.
        display.banner_place = c.place == BannerPlace::Top ? BannerPlace::Bottom : BannerPlace::Top;
        start_manager(c.field);
        ASSERT_FALSE(display.calls.empty());
        EXPECT_EQ(display.calls[0].kind, "banner.create");
        EXPECT_EQ(display.calls[0].position, c.position);
        EXPECT_EQ(display.banner_place, c.place);
        EXPECT_EQ(ZeloAdsManager::BannerPosLoc, c.position);
    }
}

TEST_F(AdsTest, EmptyIdentifiersArePassedOnUnchanged) {
    start_manager("");
    // Three banner calls and two interstitial calls: empty ids skip no step, and the indexes below
    // stay the same as with full settings.
    ASSERT_EQ(display.calls.size(), 5u);
    EXPECT_EQ(display.calls[0].unit, "");
    EXPECT_EQ(display.calls[3].unit, "");
    EXPECT_TRUE(log.contains("ads: video initialize game= test_mode=false"));
    // The scene names no account here, so this is the default.
    EXPECT_EQ(ZeloAdsManager::AccountNameLoc, "ZeloGames");
}

// The main menu loaded again, or another scene carrying a manager, sets nothing up twice.
TEST_F(AdsTest, LaterInstancesDoNothingSoTheBannerIsCreatedOncePerRun) {
    start_manager();
    start_manager();
    // This one carries different values, so a later instance that copied its settings would show
    // in the checks on AMBannerLoc and BannerPosLoc.
    start_manager(R"("PSBannerID": "other", "PSInterstitialID": "other", "BannerPosition": "Top")");
    int banners = 0, interstitials = 0;
    for (auto& c : display.calls) {
        // A comparison adds 1 when it is true and 0 when not, so each sum counts the creations of
        // its kind.
        banners += c.kind == "banner.create";
        interstitials += c.kind == "interstitial.create";
    }
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(ZeloAdsManager::AMBannerLoc, "ban-1");
    EXPECT_EQ(ZeloAdsManager::BannerPosLoc, "Bottom");
    EXPECT_TRUE(display.banner_visible);
}

TEST_F(AdsTest, BadSettingsAreSceneDataErrorsNamingTheField) {
    struct Case {
        const char* fields;
        const char* field;
    } cases[] = {
        {R"("BannerPosition": "Middle")", "BannerPosition"},
        {R"("BannerPosition": 1)", "BannerPosition"},
        {R"("GameAccount": "Nobody")", "GameAccount"},
        {R"("PSBannerID": 3)", "PSBannerID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The value is refused while the scene loads, before a manager could start; the cases are
        // names that are not in the list and numbers where text belongs.
        EXPECT_FALSE(load_fixture("menu", manager_scene(c.fields)));
        EXPECT_NE(engine.last_load_error().find(c.field), std::string::npos) << engine.last_load_error();
    }
    // Gives a manager left over from a refused load the chance to start, so that the two checks
    // below mean something.
    frames(1);
    EXPECT_FALSE(ZeloAdsManager::FirstTimeFlag);
    EXPECT_TRUE(display.calls.empty());
}

// Show asks the same handle again until a fresh interstitial replaces it;
// every load is child-directed.
TEST_F(AdsTest, InterstitialIsShownUntilAFreshOneReplacesIt) {
    start_manager();
    // Drops the set-up calls from the record only; the manager still holds handle 2, which the
    // first two shows use.
    display.calls.clear();
    ZeloAdsManager::ShowAdmobInterstitial();
    ZeloAdsManager::ShowAdmobInterstitial();
    ZeloAdsManager::InitializeAdmobInterstitial();
    ZeloAdsManager::ShowAdmobInterstitial();
    ZeloAdsManager::InitializeAdmobInterstitial();
    // Handle 2 is shown twice, 3 replaces it and is shown once, and 4 is created and loaded but
    // not yet shown.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"interstitial.show 2", "interstitial.show 2", "interstitial.create 3",
                                                 "interstitial.load 3", "interstitial.show 3", "interstitial.create 4",
                                                 "interstitial.load 4"}));
    for (auto& c : display.calls) {
        if (c.kind == "interstitial.create") {
            // A fresh interstitial reuses the id copied at the first start.
            EXPECT_EQ(c.unit, "int-1");
        }
        if (c.kind.ends_with(".load")) {
            EXPECT_TRUE(c.child_directed) << c.handle;
        }
    }
    EXPECT_EQ(ZeloAdsManager::interstitial, 4);
}

TEST_F(AdsTest, VideoAdShowsWhenReadyElseTheCurrentInterstitialWithoutLoadingOne) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        ZeloAdsManager::reset_for_tests();
        StubVideo stub;
        stub.is_ready = ready;
        // Has to be in place before the manager starts, because set-up already asks the video
        // network whether it is supported.
        engine.ads().video = &stub;
        start_manager();
        display.calls.clear();
        stub.calls.clear();

        ZeloAdsManager::ShowVideoAd();
        if (ready) {
            // Both calls pass an empty placement, and readiness is asked before the show.
            EXPECT_EQ(stub.calls, (std::vector<std::string>{"ready []", "show []"}));
            EXPECT_TRUE(display.calls.empty());
        } else {
            EXPECT_EQ(stub.calls, (std::vector<std::string>{"ready []"}));
            // The whole list is compared, so a create or load alongside the show would fail the
            // test.
            EXPECT_EQ(kinds(), (std::vector<std::string>{"interstitial.show 2"}));
        }
        // The stub ends with this pass of the loop, so the engine is pointed back at the fixture's
        // network first.
        engine.ads().video = &video;
    }
}

TEST_F(AdsTest, OfflineVideoNetworkHasNoAdSoTheInterstitialStandsIn) {
    start_manager();
    log.clear();
    ZeloAdsManager::ShowVideoAd();
    // With the log cleared after set-up, these two lines are all that the call wrote: the question
    // to the video network, then the fallback.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ads: video ready=false", "ads: interstitial show handle=2"}));
}

TEST_F(AdsTest, UnsupportedVideoNetworkIsNeverInitialised) {
    StubVideo stub;
    stub.is_supported = false;
    engine.ads().video = &stub;
    start_manager();
    // The answer "not supported" ends the video set-up, so no "initialize" follows it.
    EXPECT_EQ(stub.calls, (std::vector<std::string>{"supported"}));
    ZeloAdsManager::ShowVideoAd();
    EXPECT_EQ(display.calls.back().kind, "interstitial.show");
}

TEST_F(AdsTest, StoreLinksEncodeTheIdentifiersFromSceneData) {
    struct Case {
        const char* fields;
        const char* rate;
        const char* more_fun;
    } cases[] = {
        {R"("GooglePackage": "com.example.sitecrew", "GameAccount": "ZeloKids")",
         "market://details?id=com.example.sitecrew", "market://search?q=pub%3AZelo%20Kids"},
        {R"("GooglePackage": "com.x&id=evil#top/../?q=1 2", "GameAccount": "ZeloApps")",
         "market://details?id=com.x%26id%3Devil%23top%2F..%2F%3Fq%3D1%202", "market://search?q=pub%3AZelo%20Apps"},
    };
    // In the second case the package id contains characters with a meaning in links: "&" becomes
    // %26, "=" %3D, "#" %23 and a space %20, so the text stays one id value. The account ZeloKids
    // is searched for as "pub:Zelo Kids", its colon written %3A.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        ZeloAdsManager::reset_for_tests();
        links.opened.clear();
        log.clear();
        start_manager(c.fields);
        ZeloAdsManager::RateUs();
        ZeloAdsManager::LoadMoreFun();
        EXPECT_EQ(links.opened, (std::vector<std::string>{c.rate, c.more_fun}));
        EXPECT_TRUE(log.contains(std::string("link: open ") + c.rate));
    }
}

// With no package id the store page would be broken: the rating link is not
// opened and the missing setting is named; the search still works.
TEST_F(AdsTest, AnEmptyPackageIdOpensNoRatingLink) {
    start_manager(R"("GooglePackage": "", "GameAccount": "ZeloGames")");
    ZeloAdsManager::RateUs();
    EXPECT_TRUE(links.opened.empty());
    EXPECT_TRUE(log.contains("warning: no rating link: the ads manager's GooglePackage is empty"));
    ZeloAdsManager::LoadMoreFun();
    // The list holds the search alone, so the refused rating link did not turn up later either.
    EXPECT_EQ(links.opened, (std::vector<std::string>{"market://search?q=pub%3AZelo%20Games"}));
}

TEST_F(AdsTest, EveryAccountHasItsOwnSearch) {
    std::vector<std::string> seen;
    // Goes through the accounts by number, which relies on the enumerators running from 0 to
    // kAccountCount - 1 without gaps.
    for (int i = 0; i < kAccountCount; ++i) {
        std::string link = ZeloAdsManager::more_fun_link(AccountName(i));
        EXPECT_TRUE(link.starts_with("market://search?q=pub%3A")) << link;
        // Compares with every earlier link, so by the end each pair has been checked.
        for (auto& s : seen) EXPECT_NE(s, link);
        seen.push_back(link);
    }
}

// Before any manager has started (a scene tested on its own), and with no
// services installed, every operation quietly does nothing.
TEST_F(AdsTest, OperationsBeforeSetUpOrWithoutServicesDoNothing) {
    // The services are installed at this point; what holds these calls back is that no manager has
    // started, so there is no handle and no account.
    ZeloAdsManager::ShowAdmobInterstitial();
    ZeloAdsManager::ShowVideoAd();
    ZeloAdsManager::VisibleAdmob();
    ZeloAdsManager::HideAdmob();
    ZeloAdsManager::LoadMoreFun();  // no account set: no link
    EXPECT_TRUE(display.calls.empty());
    EXPECT_TRUE(links.opened.empty());
    // The video network may have been asked something above; clearing its record makes the later
    // check cover only the part without services.
    video.calls.clear();

    // From here the engine has no services at all, and both direct calls and a manager's start
    // have to cope with that.
    engine.ads() = AdServices{};
    ZeloAdsManager::InitializeAdmobBanner();
    ZeloAdsManager::InitializeAdmobInterstitial();
    ZeloAdsManager::InitializeVideoAds();
    ZeloAdsManager::ShowVideoAd();
    ZeloAdsManager::RateUs();
    start_manager();
    // The start counts as done even though nothing could be created: the flag is set while the
    // banner has no handle.
    EXPECT_TRUE(ZeloAdsManager::FirstTimeFlag);
    EXPECT_FALSE(ZeloAdsManager::banner.has_value());
    EXPECT_TRUE(display.calls.empty());
    EXPECT_TRUE(video.calls.empty());
    EXPECT_TRUE(links.opened.empty());
}

// Buttons in the scene data reach the class-level operations by name.
TEST_F(AdsTest, OperationsAreInvokableByNameOnAnInstance) {
    start_manager();
    struct Case {
        const char* op;
        const char* last_call;
    } cases[] = {
        {"HideAdmob", "banner.hide 1"},
        {"VisibleAdmob", "banner.show 1"},
        {"ShowAdmobInterstitial", "interstitial.show 2"},
        {"InitializeAdmobInterstitial", "interstitial.load 3"},
        {"ShowVideoAd", "interstitial.show 3"},
        {"InitializeAdmobBanner", "banner.show 4"},
    };
    // The cases share one run and build on each other: the fifth shows interstitial 3, which the
    // fourth created, because the offline video network has no ad; the new banner then takes
    // handle 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ASSERT_TRUE(manager().invoke(c.op));
        // Only the last call is compared, so an operation that makes several, such as create, load
        // and show, is judged by its final one.
        EXPECT_EQ(kinds().back(), c.last_call);
    }
    EXPECT_TRUE(display.banner_visible);
    ASSERT_TRUE(manager().invoke("RateUs"));
    ASSERT_TRUE(manager().invoke("LoadMoreFun"));
    ASSERT_TRUE(manager().invoke("InitializeVideoAds"));
    // One link each from RateUs and LoadMoreFun; the default settings include the package id that
    // the rating link needs.
    EXPECT_EQ(links.opened.size(), 2u);
    EXPECT_EQ(video.calls.back().kind, "video.initialize");
}

}  // namespace
}  // namespace sc
