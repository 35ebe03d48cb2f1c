#pragma once
// The ads manager and the store links: a banner shown from the first start
// for the whole run, a full-screen interstitial, a video ad with the
// interstitial as its fallback, the game's store page and a store search for
// the publisher's games.
//
// The settings are entered on an instance in the scene data; the working
// state is class-level, so that any scene script calls the operations without
// holding an instance and the banner and the current interstitial survive
// scene changes. The services are those of the running engine
// (Engine::current()->ads()); a phone build plugs its real adapters in there.
// Every ad request is a fresh one marked as directed at children. Results of
// the ad services are ignored, and a call with no engine or no service
// installed does nothing.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/behaviour.hpp"

namespace sc {

class Fields;

// Where the banner sits on the screen.
enum class AMPosition { Top = 0, Bottom = 1 };

// The publisher accounts a game may belong to, for the more-fun search.
enum class AccountName { ZeloGames = 0, ZeloKids, ZeloPlay, ZeloLearn, ZeloFun, ZeloStudio, ZeloApps };

inline constexpr int kAccountCount = 7;

// "Top" / "Bottom".
const char* position_name(AMPosition p);
// The enumerator name of an account ("ZeloKids").
const char* account_enum_name(AccountName a);
// The publisher name the store knows the account by ("Zelo Kids").
const char* account_display_name(AccountName a);

class ZeloAdsManager : public Behaviour {
public:
    const char* class_name() const override { return "ZeloAdsManager"; }

    // Scene data. Every field is optional. The identifiers are text (empty by
    // default); "BannerPosition" is "Top" or "Bottom" (default "Top");
    // "GameAccount" is one of the AccountName enumerator names (default the
    // first). An unknown name is a scene-data error naming the field.
    void read_fields(const Fields& f) override;
    // When its scene starts: the first instance of the run copies its settings
    // into the class-level state and sets up the banner, the first
    // interstitial and the video network; every later instance does nothing.
    void start() override;
    // Every class-level operation below, by name, for buttons in the scene data.
    const Operations& operations() const override;

    // --- Settings of the instance ---
    std::string PSBannerID;        // banner ad unit
    std::string PSInterstitialID;  // interstitial ad unit
    std::string PSVideoID;         // game identifier at the video network
    std::string GooglePackage;     // the game's package in the store
    AMPosition BannerPosition = AMPosition::Top;
    AccountName GameAccount = AccountName::ZeloGames;

    // --- Class-level state, one copy for the whole process ---
    static inline bool FirstTimeFlag = false;  // set by the first instance that starts
    static inline std::string AMBannerLoc;        // copy of PSBannerID
    static inline std::string AMInterstitialLoc;  // copy of PSInterstitialID
    static inline std::string AndroidVideoIDLoc;  // copy of PSVideoID
    static inline std::string GooglePackageLoc;   // copy of GooglePackage
    static inline std::string BannerPosLoc;       // "Top" or "Bottom"
    static inline std::string AccountNameLoc;     // enumerator name of the account
    static inline std::optional<int> banner;        // the one banner, once created
    static inline std::optional<int> interstitial;  // the current interstitial, once created

    // --- Class-level operations ---
    // Creates the banner for AMBannerLoc at the top if BannerPosLoc is "Top",
    // else at the bottom, loads it with a fresh child-directed request and shows it.
    static void InitializeAdmobBanner();
    // Creates a new interstitial for AMInterstitialLoc, makes it the current
    // one (dropping the previous) and starts loading it with a fresh request.
    static void InitializeAdmobInterstitial();
    // Initialises the video network with AndroidVideoIDLoc (test mode off)
    // if it reports itself supported on this device.
    static void InitializeVideoAds();
    // Asks the current interstitial to show; no readiness check, no reload.
    // Nothing happens while there is no interstitial yet.
    static void ShowAdmobInterstitial();
    // Shows a video ad of the default placement if one is ready, else
    // ShowAdmobInterstitial (loading nothing new).
    static void ShowVideoAd();
    // Show / hide the banner (nothing happens before it exists).
    static void VisibleAdmob();
    static void HideAdmob();
    // Opens "market://details?id=" followed by the percent-encoded package.
    static void RateUs();
    // Opens the store search for "pub:" and the publisher's display name
    // (percent-encoded) of the account named by AccountNameLoc; nothing if
    // the name is no account's.
    static void LoadMoreFun();

    // The links as RateUs and LoadMoreFun open them.
    static std::string rating_link(std::string_view package);
    static std::string more_fun_link(AccountName account);

    // Tests only: forgets the class-level state, as if the process had just
    // started. Game code never calls this.
    static void reset_for_tests();

private:
    // A class-level operation as an operation of the instance.
    template <void (*Op)()>
    void call() { Op(); }
};

}  // namespace sc
