#pragma once
// The grown-ups' gate, and the sound settings behind it.
//
// Every link out of the game (GatedLinkOpener) and the parents' settings
// first show the gate: a question in words, "Grown-ups: tap seven, two,
// five, one, eight, three", answered on a keypad of the digits 1 to 9 with a
// close button. Six digits in order pass it, never the same digit twice in a
// row; a reader does that in a few seconds, while a small child tapping keys
// at random passes about once in half a million tries (and whatever the taps,
// no better than once in 9 x 8^5 = 294,912). A wrong tap anywhere (another
// digit, beside the keys, outside the panel) closes the gate; so does the
// close button. The question is new at every opening. After a wrong answer
// the gate stays shut for a while of play, 3 seconds after the first and
// twice as long after each further one in a row, up to 30 seconds; a right
// answer starts the count again. A child hammering a button gets nothing.
// Only a right answer runs what waited behind it, once.
//
// The sound settings: music, voices and sounds, each on or off, written to
// the settings store at once (core/sound_channel_names.hpp), with a close
// button.
//
// It is an Overlay: while up the game holds still and it takes every tap.
// A tap counts where it is released, when it was pressed in the same box.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/ads.hpp"
#include "platform/engine/overlay.hpp"

namespace sc {

class Log;
class Settings;

class GrownUps : public Overlay {
public:
    enum class Mode { Closed, Gate, Sound };
    // Digits in an answer.
    static constexpr int kAnswerLength = 6;
    // Seconds of play the gate stays shut after the first wrong answer in a
    // row; each further one doubles it, up to kLongestShut.
    static constexpr float kShutAfterWrong = 3;
    static constexpr float kLongestShut = 30;

    // The questions come from `seed`: a seeded run asks the same ones.
    GrownUps(Settings& settings, Log& log, uint64_t seed = 1);

    // Shows the gate; a right answer runs `pass` once. Ignored (false) while
    // the gate or the settings are up, or shortly after a wrong answer.
    bool ask(std::function<void()> pass);
    // The gate, then the sound settings.
    bool open_sound_settings();
    void close();

    Mode mode() const { return mode_; }
    // The question in words, and its digits in order (empty while closed).
    const std::string& question() const { return question_; }
    const std::vector<int>& answer() const { return answer_; }
    // Gates shown so far.
    int openings() const { return openings_; }
    // Wrong answers since the last right one.
    int wrong_in_a_row() const { return wrong_in_a_row_; }
    // Seconds of play before the gate opens again (0: it opens now).
    float shut_for() const;

    bool up() const override { return mode_ != Mode::Closed; }
    void step(Engine& engine, Input& input) override;
    std::vector<OverlayBox> boxes(int sw, int sh) const override;
    // "gate" or "sound" while up, with the gate's question and answer.
    Asks asks() const override;

    // The number as a word: 1 "one" ... 9 "nine".
    static const char* word(int digit);

private:
    void tapped(const std::string& box);
    void wrong();
    double now() const;

    Settings& settings_;
    Log& log_;
    std::mt19937_64 random_;
    Mode mode_ = Mode::Closed;
    std::string question_;
    std::vector<int> answer_;
    size_t entered_ = 0;
    std::function<void()> pass_;
    int openings_ = 0;
    int wrong_in_a_row_ = 0;
    double shut_until_ = -1;
    std::string pressed_;   // the box the held pointer went down on
    bool pressing_ = false;
};

// Opens a link only after the grown-ups' gate has been passed. A link
// asked for while the gate is up is not queued.
class GatedLinkOpener : public LinkOpener {
public:
    GatedLinkOpener(LinkOpener& inner, GrownUps& gate) : inner_(inner), gate_(gate) {}
    void open(const std::string& url) override;
    LinkOpener& inner() { return inner_; }
    LinkOpener* behind() override { return &inner_; }
    GrownUps& gate() { return gate_; }

private:
    LinkOpener& inner_;
    GrownUps& gate_;
};

}  // namespace sc
