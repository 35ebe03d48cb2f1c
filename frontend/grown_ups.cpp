/*
 * Lays out a panel as a list of boxes and turns the taps on it into moves between three modes:
 * closed, gate and sound. ask() makes a question and keeps the callback; step() pairs a press with
 * its release by looking both up in boxes(), and tapped() judges the box by its name. The last
 * right digit closes the gate and runs the callback, which may put up the sound settings in turn.
 * Because taps are matched by name, the names given in boxes() and the tests in tapped() must
 * agree.
 */
#include "frontend/grown_ups.hpp"

#include <algorithm>
#include <array>

#include "platform/engine/engine.hpp"
#include "platform/engine/input.hpp"
#include "platform/base/log.hpp"
#include "platform/base/settings.hpp"
#include "core/sound_channel_names.hpp"

namespace sc {

namespace {

// Zero is never asked; it is here so that a digit is its own index.
constexpr std::array<const char*, 10> kWords{"zero", "one", "two", "three", "four",
                                             "five", "six", "seven", "eight", "nine"};

// Colours of the house: cream panel, dark outline, orange keys, green "on".
constexpr Color kDim{0.12f, 0.09f, 0.14f, 0.72f};
constexpr Color kPanel{1.0f, 0.965f, 0.878f, 1};
constexpr Color kInk{0.231f, 0.176f, 0.247f, 1};
constexpr Color kKey{1.0f, 0.541f, 0.239f, 1};
constexpr Color kKeyDone{0.361f, 0.757f, 0.353f, 1};
constexpr Color kClose{0.937f, 0.325f, 0.314f, 1};
constexpr Color kOn{0.361f, 0.757f, 0.353f, 1};
constexpr Color kOff{0.725f, 0.745f, 0.776f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The box name is what a tap is matched by and what the log shows; the label is what the player
// reads, so "effects" appears as "Sounds".
struct Channel {
    const char* box;
    const char* label;
    SoundChannel channel;
};
constexpr std::array<Channel, 3> kChannels{{{"music", "Music", SoundChannel::Music},
                                           {"voices", "Voices", SoundChannel::Voices},
                                           {"effects", "Sounds", SoundChannel::Effects}}};

// Takes the centre, while OverlayBox holds a corner: cx = 100 with w = 40 gives x = 80.
OverlayBox box(std::string name, float cx, float cy, float w, float h, Color fill) {
    OverlayBox b;
    b.name = std::move(name);
    b.x = cx - w / 2;
    b.y = cy - h / 2;
    b.w = w;
    b.h = h;
    b.fill = fill;
    b.outline = kInk;
    b.corner = 0.25f;
    return b;
}

}  // namespace

GrownUps::GrownUps(Settings& settings, Log& log, uint64_t seed) : settings_(settings), log_(log), random_(seed) {}

const char* GrownUps::word(int digit) { return digit >= 0 && digit <= 9 ? kWords[size_t(digit)] : ""; }

// With no current engine the time is 0, so a wait set then does not run down.
double GrownUps::now() const {
    const Engine* e = Engine::current();
    return e ? double(e->time().real_time) : 0.0;
}

float GrownUps::shut_for() const { return float(std::max(0.0, shut_until_ - now())); }

bool GrownUps::ask(std::function<void()> pass) {
    if (up() || shut_for() > 0) return false;
    // Each digit any of the eight but the one before, all equally likely, so
    // that no way of tapping does better than one in 9 x 8^5; never the
    // question of the opening before.
    std::vector<int> last = std::move(answer_);
    do {
        answer_.clear();
        for (int i = 0; i < kAnswerLength; ++i) {
            int before = i ? answer_.back() : 0;
            // A previous digit is left out by drawing from eight and stepping over it: after a 4
            // the draw gives 1 to 8, and 4 to 8 become 5 to 9. For the first digit, before is 0
            // and all nine are open.
            int d = 1 + int(random_() % (before ? 8u : 9u));
            if (before && d >= before) ++d;
            answer_.push_back(d);
        }
    } while (answer_ == last);
    question_ = "Grown-ups: tap";
    for (size_t i = 0; i < answer_.size(); ++i) question_ += std::string(i ? ", " : " ") + word(answer_[i]);
    entered_ = 0;
    pass_ = std::move(pass);
    // A release whose press came before the gate opened is then ignored by step(); otherwise it
    // could count as a wrong answer.
    pressing_ = false;
    mode_ = Mode::Gate;
    ++openings_;
    log_.write("gate: " + question_);
    return true;
}

bool GrownUps::open_sound_settings() {
    // tapped() has already set the mode to closed when this runs, so the mode set here stands.
    return ask([this] {
        mode_ = Mode::Sound;
        log_.write("gate: sound settings");
    });
}

void GrownUps::close() {
    if (mode_ == Mode::Closed) return;
    mode_ = Mode::Closed;
    pass_ = nullptr;
    // answer_ keeps its digits, because ask() compares the next question with them.
    question_.clear();
    pressing_ = false;
    log_.write("gate: closed");
}

void GrownUps::wrong() {
    ++wrong_in_a_row_;
    // Gives 3, 6, 12 and 24 seconds, then 48, which is cut to 30. The limit of 16 keeps the shift
    // within an int however long the row of wrong answers gets.
    double shut = double(kShutAfterWrong) * double(1 << std::min(wrong_in_a_row_ - 1, 16));
    shut_until_ = now() + std::min(shut, double(kLongestShut));
    close();
}

void GrownUps::step(Engine& engine, Input& input) {
    auto hit = [&](Vec2 p) {
        std::vector<OverlayBox> all = boxes(engine.screen_width(), engine.screen_height());
        // Searched from the last box back, so that a later box wins where two overlap. Boxes
        // without a name, such as the panel and the texts, are passed over.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (!it->name.empty() && it->contains(p)) return it->name;
        return std::string();
    };
    if (input.pointer_down) {
        pressing_ = true;
        pressed_ = hit(input.pointer);
    }
    if (input.pointer_up && pressing_) {
        pressing_ = false;
        std::string at = hit(input.pointer);
        // Every key, switch and close button answers its tap.
        if (!at.empty() && at == pressed_) engine.ui_sounds().play(kKeyTapSound);
        // A release on another box than the press goes on as an empty name, which matches no digit
        // and so fails the gate, but changes nothing in the sound settings.
        tapped(at == pressed_ ? at : std::string());
    }
}

void GrownUps::tapped(const std::string& name) {
    if (name == "close") {
        // Not a wrong answer: no wait starts, and the count of wrong ones stays as it was.
        close();
        return;
    }
    if (mode_ == Mode::Gate) {
        // Anything but the next digit of the answer is a wrong answer.
        if (entered_ < answer_.size() && name == std::to_string(answer_[entered_])) {
            if (++entered_ < answer_.size()) return;
            // The callback is moved out and the gate fully closed before the call, since the
            // callback may set a new mode or ask again; clearing up afterwards would undo that.
            std::function<void()> pass = std::move(pass_);
            wrong_in_a_row_ = 0;
            mode_ = Mode::Closed;
            pass_ = nullptr;
            question_.clear();
            log_.write("gate: passed");
            if (pass) pass();
            return;
        }
        log_.write("gate: wrong answer");
        wrong();
        return;
    }
    if (mode_ == Mode::Sound) {
        for (const Channel& c : kChannels)
            if (name == c.box) {
                bool on = game_sound_channels().on(settings_, c.channel);
                // The key stores muting, not sound: a channel that was on gets 1 and one that was
                // off gets 0.
                settings_.set(game_sound_channels().mute_key(c.channel), on ? 1 : 0);
                log_.write(std::string("gate: ") + c.box + (on ? " off" : " on"));
            }
    }
}

// Built afresh from the current state at each call, from back to front. y grows upwards, so the
// title sits at a positive offset from the centre.
std::vector<OverlayBox> GrownUps::boxes(int sw, int sh) const {
    std::vector<OverlayBox> out;
    if (mode_ == Mode::Closed) return out;
    const float u = float(sh) / 1080.0f;   // sizes are for a 1080-pixel-high screen
    const float cx = float(sw) / 2, cy = float(sh) / 2;
    const float pw = 1180 * u, ph = 940 * u;

    OverlayBox dim;
    dim.w = float(sw);
    dim.h = float(sh);
    dim.fill = kDim;
    out.push_back(dim);
    OverlayBox panel = box("", cx, cy, pw, ph, kPanel);
    panel.corner = 0.08f;
    out.push_back(panel);

    // Narrower than the panel to leave room for the close button: at full size it ends 460 to the
    // right of the centre, and the button begins at 475.
    OverlayBox title = box("", cx, cy + 370 * u, pw - 260 * u, 110 * u, {0, 0, 0, 0});
    title.outline = {0, 0, 0, 0};
    title.text_size = 58 * u;
    title.text_color = kInk;

    if (mode_ == Mode::Gate) {
        // Under the question a dot for each digit, green once tapped.
        title.text = question_;
        out.push_back(title);
        const float dot = 34 * u, dot_gap = 22 * u;
        for (size_t i = 0; i < answer_.size(); ++i) {
            // Centres the row: six dots lie -2.5 to 2.5 steps of 56 from the middle, so the first
            // is at -140 at full size.
            float x = cx + (float(i) - float(answer_.size() - 1) / 2) * (dot + dot_gap);
            OverlayBox d = box("", x, cy + 285 * u, dot, dot, i < entered_ ? kKeyDone : kOff);
            d.corner = 1;
            out.push_back(d);
        }
        const float kw = 220 * u, kh = 170 * u, gap = 26 * u;
        for (int d = 1; d <= 9; ++d) {
            // Fills the rows from the top left: 6 gives row 1 and column 2, the right-hand key of
            // the middle row.
            int row = (d - 1) / 3, col = (d - 1) % 3;
            float x = cx + float(col - 1) * (kw + gap);
            float y = cy - 60 * u - float(row - 1) * (kh + gap);
            bool last = entered_ > 0 && answer_[entered_ - 1] == d;   // the digit just tapped
            OverlayBox key = box(std::to_string(d), x, y, kw, kh, last ? kKeyDone : kKey);
            key.text = std::to_string(d);
            key.text_size = 110 * u;
            key.text_color = kWhite;
            out.push_back(key);
        }
    } else {
        title.text = "Sound";
        out.push_back(title);
        for (size_t i = 0; i < kChannels.size(); ++i) {
            const Channel& c = kChannels[i];
            // The three rows lie at 150, -70 and -290 from the centre at full size.
            float y = cy + 150 * u - float(i) * 220 * u;
            OverlayBox label = box("", cx - 200 * u, y, 420 * u, 170 * u, {0, 0, 0, 0});
            label.outline = {0, 0, 0, 0};
            label.text = c.label;
            label.text_size = 72 * u;
            label.text_color = kInk;
            out.push_back(label);
            bool on = game_sound_channels().on(settings_, c.channel);
            OverlayBox toggle = box(c.box, cx + 250 * u, y, 300 * u, 170 * u, on ? kOn : kOff);
            toggle.corner = 1;
            toggle.text = on ? "on" : "off";
            toggle.text_size = 72 * u;
            toggle.text_color = kWhite;
            out.push_back(toggle);
        }
    }
    // Added last and in both modes, so that it lies over the panel's corner and there is always a
    // way out.
    OverlayBox x = box("close", cx + pw / 2 - 40 * u, cy + ph / 2 - 40 * u, 150 * u, 150 * u, kClose);
    x.corner = 1;
    x.text = "X";
    x.text_size = 90 * u;
    x.text_color = kWhite;
    out.push_back(x);
    return out;
}

Overlay::Asks GrownUps::asks() const {
    if (mode_ == Mode::Closed) return {};
    return {mode_ == Mode::Gate ? "gate" : "sound", question_, answer_};
}

void GatedLinkOpener::open(const std::string& url) {
    // The url is captured by copy, as the right answer comes many frames after this call returns.
    gate_.ask([this, url] { inner_.open(url); });
}

}  // namespace sc
