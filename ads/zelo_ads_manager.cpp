/*
 * Publishes one scene instance's ad settings to class-level strings and drives the ad networks and
 * store links from those strings. read_fields fills the instance, start copies it once and sets up
 * the banner, interstitial and video network, and the static operations then read only the copies,
 * so later edits to an instance change nothing. Creating the banner or interstitial stores its
 * number, which the show and hide calls need before they do anything. Services are looked up again
 * in every operation, and a missing one ends it quietly.
 */
#include "ads/zelo_ads_manager.hpp"

#include "platform/engine/ads.hpp"
#include "platform/engine/engine.hpp"
#include "platform/base/fields.hpp"

namespace sc {

namespace {

// A row's index is its AccountName value, so a new account needs the same position in the enum and
// here, with kAccountCount raised to match. A missing row would hold null pointers, which the name
// comparisons below can't take.
struct Account {
    const char* enum_name;
    const char* display_name;
};

// In AccountName order.
constexpr std::array<Account, kAccountCount> kAccounts{{
    {"ZeloGames", "Zelo Games"},
    {"ZeloKids", "Zelo Kids"},
    {"ZeloPlay", "Zelo Play"},
    {"ZeloLearn", "Zelo Learn"},
    {"ZeloFun", "Zelo Fun"},
    {"ZeloStudio", "Zelo Studio"},
    {"ZeloApps", "Zelo Apps"},
}};

const char* const kRatingPrefix = "market://details?id=";
const char* const kSearchPrefix = "market://search?q=";
const char* const kDefaultPlacement = "";

// The services of the running engine; members are null when none is installed.
AdServices services() {
    // Asked for at each call rather than kept, so no pointer outlives a change of engine.
    Engine* e = Engine::current();
    return e ? e->ads() : AdServices{};
}

// Every load gets a request of its own whose only setting is child-directed treatment.
AdRequest child_directed_request() {
    AdRequest r;
    r.child_directed = true;
    return r;
}

}  // namespace

const char* position_name(AMPosition p) { return p == AMPosition::Top ? "Top" : "Bottom"; }

// The value indexes the table unchecked, so it must be a real enumerator.
const char* account_enum_name(AccountName a) { return kAccounts[size_t(a)].enum_name; }

const char* account_display_name(AccountName a) { return kAccounts[size_t(a)].display_name; }

// ---------------------------------------------------------------- instance

void ZeloAdsManager::read_fields(const Fields& f) {
    PSBannerID = f.get_string("PSBannerID");
    PSInterstitialID = f.get_string("PSInterstitialID");
    PSVideoID = f.get_string("PSVideoID");
    GooglePackage = f.get_string("GooglePackage");

    // The current value is passed as the default text, so an absent field comes back as the same
    // position it already had.
    std::string pos = f.get_string("BannerPosition", position_name(BannerPosition));
    if (pos == "Top") {
        BannerPosition = AMPosition::Top;
    } else if (pos == "Bottom") {
        BannerPosition = AMPosition::Bottom;
    } else {
        f.fail("BannerPosition", "must be \"Top\" or \"Bottom\"");
    }

    std::string account = f.get_string("GameAccount", account_enum_name(GameAccount));
    bool known = false;
    // The match is exact, case included, and the row index becomes the enum value: "ZeloPlay" is
    // found at 2, which is AccountName::ZeloPlay.
    for (size_t i = 0; i < kAccounts.size() && !known; ++i) {
        if (account == kAccounts[i].enum_name) {
            GameAccount = AccountName(i);
            known = true;
        }
    }
    if (!known) f.fail("GameAccount", "must name a publisher account (\"ZeloGames\" ... \"ZeloApps\")");
}

void ZeloAdsManager::start() {
    if (FirstTimeFlag) return;
    // Set before the setup runs and whatever its outcome, so a first start without services still
    // uses up the only automatic setup.
    FirstTimeFlag = true;
    // The copies come first because the three Initialize calls take their identifiers and position
    // from them, not from the instance.
    BannerPosLoc = position_name(BannerPosition);
    AccountNameLoc = account_enum_name(GameAccount);
    AMBannerLoc = PSBannerID;
    AMInterstitialLoc = PSInterstitialID;
    AndroidVideoIDLoc = PSVideoID;
    GooglePackageLoc = GooglePackage;
    InitializeAdmobBanner();
    InitializeAdmobInterstitial();
    InitializeVideoAds();
}

const Operations& ZeloAdsManager::operations() const {
    using Z = ZeloAdsManager;
    // Built on the first call and shared by all instances. The strings are what scene data refers
    // to, so renaming one breaks the buttons that use it.
    static const Operations ops = Operations{}
        .add("InitializeAdmobBanner", &Z::call<&Z::InitializeAdmobBanner>)
        .add("InitializeAdmobInterstitial", &Z::call<&Z::InitializeAdmobInterstitial>)
        .add("InitializeVideoAds", &Z::call<&Z::InitializeVideoAds>)
        .add("ShowAdmobInterstitial", &Z::call<&Z::ShowAdmobInterstitial>)
        .add("ShowVideoAd", &Z::call<&Z::ShowVideoAd>)
        .add("VisibleAdmob", &Z::call<&Z::VisibleAdmob>)
        .add("HideAdmob", &Z::call<&Z::HideAdmob>)
        .add("RateUs", &Z::call<&Z::RateUs>)
        .add("LoadMoreFun", &Z::call<&Z::LoadMoreFun>);
    return ops;
}

// ---------------------------------------------------------------- class-level

void ZeloAdsManager::reset_for_tests() {
    // Lets the next start copy settings and run the setup again.
    FirstTimeFlag = false;
    AMBannerLoc.clear();
    AMInterstitialLoc.clear();
    AndroidVideoIDLoc.clear();
    GooglePackageLoc.clear();
    BannerPosLoc.clear();
    AccountNameLoc.clear();
    // Only the stored number is forgotten; the display network is not called.
    banner.reset();
    interstitial.reset();
}

void ZeloAdsManager::InitializeAdmobBanner() {
    DisplayAdNetwork* net = services().display;
    if (!net) return;
    // Text other than "Top" means the bottom, which includes the empty text held before a first
    // start.
    BannerPlace place = BannerPosLoc == "Top" ? BannerPlace::Top : BannerPlace::Bottom;
    banner = net->create_banner(AMBannerLoc, place);
    net->load_banner(*banner, child_directed_request());
    net->show_banner(*banner);
}

void ZeloAdsManager::InitializeAdmobInterstitial() {
    DisplayAdNetwork* net = services().display;
    if (!net) return;
    interstitial = net->create_interstitial(AMInterstitialLoc);
    net->load_interstitial(*interstitial, child_directed_request());
}

void ZeloAdsManager::InitializeVideoAds() {
    VideoAdNetwork* net = services().video;
    if (!net || !net->supported()) return;
    net->initialize(AndroidVideoIDLoc, false);
}

void ZeloAdsManager::ShowAdmobInterstitial() {
    DisplayAdNetwork* net = services().display;
    // Dereferencing an empty optional is undefined, so this test must stay ahead of the show call.
    if (!net || !interstitial) return;
    net->show_interstitial(*interstitial);
}

void ZeloAdsManager::ShowVideoAd() {
    VideoAdNetwork* net = services().video;
    // The readiness test and the show call must name the same placement. A missing network and an
    // unready ad both take the interstitial path.
    if (net && net->ready(kDefaultPlacement)) {
        net->show(kDefaultPlacement);
    } else {
        ShowAdmobInterstitial();
    }
}

void ZeloAdsManager::VisibleAdmob() {
    DisplayAdNetwork* net = services().display;
    if (net && banner) net->show_banner(*banner);
}

void ZeloAdsManager::HideAdmob() {
    DisplayAdNetwork* net = services().display;
    if (net && banner) net->hide_banner(*banner);
}

std::string ZeloAdsManager::rating_link(std::string_view package) {
    return kRatingPrefix + percent_encode(std::string(package));
}

std::string ZeloAdsManager::more_fun_link(AccountName account) {
    // The "pub:" part is encoded together with the name, as one query value.
    return kSearchPrefix + percent_encode(std::string("pub:") + account_display_name(account));
}

// A link that would lead to a broken store page is not offered: the
// setting that is missing is named in the debug log instead.
static void warn_missing(const std::string& what) {
    if (Engine* e = Engine::current()) e->log().write("warning: " + what);
}

void ZeloAdsManager::RateUs() {
    LinkOpener* links = services().links;
    // Tested before the package, so without a link opener there is no warning either.
    if (!links) return;
    if (GooglePackageLoc.empty()) {
        warn_missing("no rating link: the ads manager's GooglePackage is empty");
        return;
    }
    links->open(rating_link(GooglePackageLoc));
}

void ZeloAdsManager::LoadMoreFun() {
    LinkOpener* links = services().links;
    if (!links) return;
    for (size_t i = 0; i < kAccounts.size(); ++i) {
        // The class-level copy is text, so it is matched back to a row to recover the enum value.
        // Text that matches no row ends the loop without a link or a warning.
        if (AccountNameLoc == kAccounts[i].enum_name) {
            if (std::string_view(kAccounts[i].display_name).empty()) {
                warn_missing(std::string("no store search: the publisher name of ") + kAccounts[i].enum_name + " is empty");
                return;
            }
            links->open(more_fun_link(AccountName(i)));
            return;
        }
    }
}

}  // namespace sc
