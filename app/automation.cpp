/*
 * Plays a line-based script against the engine, turning commands into pointer input, stepped
 * frames, checks and printed state. run reads lines, gathers each repeat block whole for
 * run_block, and both hand single lines to command, which looks up the handler in kCommands.
 * Handlers advance the game only through frame, which delivers input, steps the engine, reports
 * sounds and notices a quit. A handler returns false through fail, which writes the current script
 * line number, and that ends the run with 1. Once quit_ is set, frame does nothing and the loops
 * stop.
 */
#include "app/automation.hpp"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/engine/view.hpp"
#include "frontend/grown_ups.hpp"
#include "platform/engine/sound_channels.hpp"

namespace sc {

namespace {

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Accepts a word only if the whole of it is a finite number, so "2x", "inf" and "nan" give
// nothing. target relies on this to tell coordinates from object names.
std::optional<float> number(const std::string& s) {
    float v = 0;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars takes no leading plus, so one is stepped over. The test for '-' keeps "+-2" from
    // being read as -2.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') ++begin;  // "+2" as written by hand
    auto [p, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// With no precision given, to_chars writes the shortest text that reads back as the same float,
// regardless of locale: 0.5 gives "0.5".
std::string num(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? p : buf);
    return s;
}

std::string quoted(const std::string& s) {
    std::string r = "\"";
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters where
    // char is signed.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') r += '\\', r += char(c);
        else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            r += b;
        } else r += char(c);
    }
    return r + "\"";
}

std::string vec(Vec3 v) { return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]"; }
const char* boolean(bool b) { return b ? "true" : "false"; }

constexpr float kMaxSeconds = 86400;      // a day of game time
constexpr float kMaxCoordinate = 1e6f;    // world units either way
constexpr long kMaxRepeat = 1000000;
// run counts the outermost block as the first level, so 100 may be open at once and the 101st is
// refused.
constexpr size_t kMaxDepth = 100;   // repeat blocks inside one another

// Well-formed UTF-8 (no overlong forms, no surrogates), as a settings key must be.
bool utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length: 0xC3 shifted right by 5 is 6, so two bytes. A
        // continuation byte or other invalid lead gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The mask drops the length bits of the lead byte: for two bytes 0x7F >> 2 is 0x1F, so
        // 0xC3 leaves 3. A following 0xA9 then makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Smallest code point that needs each length, indexed by n. The bytes C0 80 decode to 0,
        // below the 0x80 for two bytes, and so are refused as overlong.
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

std::string too_long(const std::string& value) {
    return "seconds out of range: \"" + value + "\" (at most " + num(kMaxSeconds) + ")";
}

}  // namespace

// A frame step of zero or less becomes a sixtieth of a second, so the divisions by step_ further
// down always have a positive divisor.
Automation::Automation(Engine& engine, std::ostream& out, std::ostream& err, float frame_step)
    : engine_(engine), out_(out), err_(err), step_(frame_step > 0 ? frame_step : 1.0f / 60) {
    // Log lines and sounds from before this point are marked as seen, so wait-log and the sound
    // output start with what happens from here on.
    log_mark_ = engine_.log().lines().size();
    sounds_seen_ = engine_.ui_sounds().last_number();
    // Both callbacks capture this, so the object must stay where it is, and the destructor has to
    // unregister them before the engine can call them again.
    sink_ = engine_.log().add_sink([this](const std::string& line) { out_ << "log " << line << "\n"; });
    scene_listener_ = engine_.on_scene_loaded([this](const std::string& name) { out_ << "scene " << name << "\n"; });
}

Automation::~Automation() {
    engine_.log().remove_sink(sink_);
    engine_.remove_scene_listener(scene_listener_);
}

// Moves the place the next wait-log searches from, which can also bring earlier log lines back
// into reach.
void Automation::watch_log_from(size_t line) {
    log_mark_ = line;
}

// Always returns false, so a handler can report and leave in one statement. The number is
// line_no_, which run and run_block keep at the line being executed.
bool Automation::fail(const std::string& message) {
    err_ << "script:" << line_no_ << ": " << message << "\n";
    return false;
}

void Automation::frame() {
    if (quit_) return;
    // A negative budget means no limit. With a budget of 10, ten frames run and the eleventh call
    // stops the run without stepping the engine.
    if (frame_budget >= 0 && ++frames_run_ > frame_budget) {
        // Stops the run as a quit does; the caller sees the failure below.
        quit_ = true;
        over_budget_ = true;
        return;
    }
    // Input queued in the hook has to arrive before the step, or the game would see it a frame
    // late.
    if (input_hook) input_hook->deliver();
    engine_.step(step_);
    // Requests carry rising numbers, so those above the last one seen are new since the previous
    // frame.
    for (const UiSounds::Request& r : engine_.ui_sounds().recent())
        if (r.number > sounds_seen_) out_ << "sound " << r.clip << "\n";
    sounds_seen_ = engine_.ui_sounds().last_number();
    if (on_frame) on_frame(engine_);
    // Looked at after on_frame, so the callback still sees the frame in which the game quit.
    if (engine_.quit_requested() && !quit_) {
        quit_ = true;
        out_ << "quit\n";
    }
}

// With a hook installed, pointer input goes through it and arrives at the next frame's deliver;
// without one it is put into the engine's input at once. The move and release calls follow the
// same rule.
void Automation::pointer_press(Vec2 at) {
    if (input_hook) input_hook->press(at);
    else engine_.input().press(at);
}

void Automation::pointer_move(Vec2 to) {
    if (input_hook) input_hook->move(to);
    else engine_.input().move(to);
}

void Automation::pointer_release() {
    if (input_hook) input_hook->release();
    else engine_.input().release();
}

void Automation::frames_for(float seconds) {
    // Rounded to the nearest frame, as a plain cut could lose one to float error: 1 s at 1/60 is
    // 60 frames, while 0.005 s is 0.3 of a frame and runs none.
    long n = std::lround(double(seconds) / step_);
    for (long i = 0; i < n && !quit_; ++i) frame();
}

// Reads one target starting at word i: a world X and Y, "tag:" with a tag, or an object name. On
// success i moves past the words used, two for coordinates and one otherwise, so callers can read
// several targets in a row. The position is taken now; an object that moves later is not followed.
bool Automation::target(const std::vector<std::string>& w, size_t& i, Vec2& screen) {
    if (i >= w.size()) return fail("missing target");
    // Numbers are tried first, so an object whose name is a number can't be reached by that name
    // here.
    if (auto x = number(w[i])) {
        if (i + 1 >= w.size()) return fail("a target X needs a Y");
        auto y = number(w[i + 1]);
        if (!y) return fail("bad target Y \"" + w[i + 1] + "\"");
        // Both words are known to parse by now; they are read again so that the message can quote
        // the offending one as written.
        for (const std::string& c : {w[i], w[i + 1]})
            if (std::fabs(*number(c)) > kMaxCoordinate)
                return fail("coordinate out of range: \"" + c + "\" (at most " + num(kMaxCoordinate) + " either way)");
        Vec3 s = engine_.world_to_screen({*x, *y, 0});
        screen = {s.x, s.y};
        i += 2;
        return true;
    }
    const GameObject* o = nullptr;
    if (w[i].rfind("tag:", 0) == 0) {
        o = engine_.find_with_tag(w[i].substr(4));
        if (!o) return fail("no active object with tag \"" + w[i].substr(4) + "\"");
    } else {
        o = engine_.find(w[i]);
        if (!o) return fail("no object \"" + w[i] + "\" in scene \"" + engine_.scene_name() + "\"");
    }
    Vec3 s = engine_.world_to_screen(o->position());
    screen = {s.x, s.y};
    ++i;
    return true;
}

// Writes the object as one line of JSON. A component the object lacks is written as null, which
// keeps it apart from one that is present but off.
std::string Automation::dump(const Engine& engine, const GameObject& o) {
    (void)engine;
    std::string s = "{\"name\": " + quoted(o.name()) + ", \"tag\": " + quoted(o.tag());
    s += std::string(", \"active\": ") + boolean(o.active_in_hierarchy());
    s += ", \"position\": " + vec(o.position());
    s += ", \"rotation\": " + num(o.euler().z);
    s += ", \"scale\": " + vec(o.local_scale());
    const Sprite* sp = o.get<Sprite>();
    if (sp) {
        Color c = sp->color;
        s += ", \"color\": [" + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + "]";
        s += ", \"order\": " + std::to_string(sp->order);
    } else {
        s += ", \"color\": null, \"order\": null";
    }
    const Collider* col = o.get<Collider>();
    s += std::string(", \"collider\": ") + (col ? boolean(col->enabled) : "null");
    const char* button = "null";
    // The first live behaviour that is a button decides, even when it is disabled. A UiButton
    // component is consulted only if there is no such behaviour.
    for (auto& b : o.behaviours())
        if (!b->destroying() && b->is_button()) {
            button = boolean(b->enabled());
            break;
        }
    if (std::string(button) == "null")
        if (const UiButton* u = o.get<UiButton>()) button = boolean(u->interactable);
    s += std::string(", \"button\": ") + button;
    const AudioSource* au = o.get<AudioSource>();
    s += std::string(", \"audio\": ") + (au ? boolean(au->playing) : "null");
    const ParticleSystem* ps = o.get<ParticleSystem>();
    s += std::string(", \"particles\": ") + (ps ? boolean(ps->playing) : "null");
    const Animator* an = o.get<Animator>();
    s += ", \"animator\": " + (an ? quoted(an->state_name()) : std::string("null"));
    s += ", \"behaviours\": [";
    bool first = true;
    for (auto& b : o.behaviours()) {
        // Behaviours already marked for destruction are left out, as in the button search above.
        if (b->destroying()) continue;
        s += (first ? "" : ", ") + quoted(b->class_name());
        first = false;
    }
    return s + "]}";
}

// The command table: one row a command, its handler below in the same order.
const Automation::Command Automation::kCommands[] = {
    {"wait", &Automation::wait},
    {"tap", &Automation::tap},
    {"press", &Automation::press},
    {"move", &Automation::move},
    {"release", &Automation::release},
    {"drag", &Automation::drag},
    {"carry", &Automation::carry},
    {"key", &Automation::key},
    {"wait-log", &Automation::wait_log},
    {"wait-scene", &Automation::wait_scene},
    {"dump", &Automation::dump_object},
    {"burst", &Automation::burst},
    {"get", &Automation::get},
    {"set", &Automation::set},
    {"shot", &Automation::shot},
    {"screen", &Automation::screen},
    {"view", &Automation::view},
    {"check-offscreen", &Automation::check_offscreen},
    {"bounds", &Automation::bounds},
    {"gate", &Automation::gate},
    {"gate-tap", &Automation::gate_tap},
    {"gate-answer", &Automation::gate_answer},
};

// Runs one line; a blank or comment-only line succeeds without doing anything. It can't take
// repeat or end, which need the surrounding lines that only run has.
bool Automation::command(const std::string& raw) {
    Line l;
    l.raw = raw;
    l.text = raw;
    // The comment is cut before the split, inside quotes too. The raw line is kept for messages.
    if (auto hash = l.text.find('#'); hash != std::string::npos) l.text.erase(hash);
    l.words = split(l.text);
    if (l.words.empty()) return true;
    const std::string& cmd = l.words[0];
    if (cmd == "repeat" || cmd == "end")
        return fail(cmd == "end" ? "end without repeat" : "repeat needs its block of lines (in a script)");
    for (const Command& c : kCommands)
        if (cmd == c.name) {
            if (!(this->*c.run)(l)) return false;
            // Flushed after each successful command, so a reader following the output sees its
            // result before the next one starts.
            out_.flush();
            return true;
        }
    return fail("unknown command \"" + cmd + "\"");
}

// Moves the pointer in a straight line from where the engine's input has it, one equal part a
// frame. Half a second at 1/60 is 30 frames, and frame 15 is halfway.
void Automation::glide(Vec2 to, float seconds) {
    Vec2 from = engine_.input().pointer;
    // At least one frame, so that a glide of 0 seconds still reaches the target and the division
    // by n is valid.
    long n = std::max(1L, std::lround(double(seconds) / step_));
    for (long k = 1; k <= n && !quit_; ++k) {
        float u = float(k) / float(n);
        pointer_move({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u});
        frame();
    }
}

// Optional seconds as the last word at `i`, `def` when absent.
bool Automation::seconds_at(const Line& l, size_t i, float def, float& out) {
    // Absent only if nothing follows the targets. Otherwise the word must be the last one, so
    // stray words after it count as bad seconds.
    if (i >= l.words.size()) {
        out = def;
        return true;
    }
    auto v = number(l.words[i]);
    if (!v || *v < 0 || i + 1 != l.words.size()) return fail("bad seconds in \"" + l.raw + "\"");
    if (*v > kMaxSeconds) return fail(too_long(l.words[i]));
    out = *v;
    return true;
}

bool Automation::wait(const Line& l) {
    if (l.words.size() != 2) return fail("usage: wait S");
    auto s = number(l.words[1]);
    if (!s || *s < 0) return fail("bad seconds \"" + l.words[1] + "\"");
    if (*s > kMaxSeconds) return fail(too_long(l.words[1]));
    frames_for(*s);
    return true;
}

bool Automation::tap(const Line& l) {
    // A tap lasts two frames, one with the pointer down and one for the release, so the game sees
    // both states.
    if (!press(l)) return false;
    pointer_release();
    frame();
    return true;
}

bool Automation::press(const Line& l) {
    size_t i = 1;
    Vec2 at;
    if (!target(l.words, i, at)) return false;
    if (i != l.words.size()) return fail("unexpected \"" + l.words[i] + "\"");
    pointer_press(at);
    frame();
    return true;
}

bool Automation::move(const Line& l) {
    size_t i = 1;
    Vec2 at;
    if (!target(l.words, i, at)) return false;
    float s = 0;
    // The default is a single frame step, so a move without seconds arrives within one frame.
    if (!seconds_at(l, i, step_, s)) return false;
    glide(at, s);
    return true;
}

bool Automation::release(const Line& l) {
    // With a target, the pointer goes there in the frame it is let go.
    if (l.words.size() > 1) {
        size_t i = 1;
        Vec2 at;
        if (!target(l.words, i, at)) return false;
        if (i != l.words.size()) return fail("usage: release [TARGET]");
        // Move and release are issued with no frame between them, so one step takes in both.
        pointer_move(at);
    }
    pointer_release();
    frame();
    return true;
}

bool Automation::drag(const Line& l) {
    // Both targets are taken when the command runs, before the press, so
    // that a bad second target or seconds fails without touching the game.
    size_t i = 1;
    Vec2 a, b;
    if (!target(l.words, i, a)) return false;
    if (!target(l.words, i, b)) return false;
    float s = 0;
    if (!seconds_at(l, i, 0.5f, s)) return false;
    pointer_press(a);
    // The press gets a frame of its own before the pointer moves, and the glide starts from where
    // the input stands after it.
    frame();
    glide(b, s);
    pointer_release();
    frame();
    return true;
}

bool Automation::carry(const Line& l) {
    // The pointer moves by the way from PART to TARGET, all taken before the press.
    size_t i = 1;
    Vec2 item, part, to;
    if (!target(l.words, i, item)) return false;
    if (!target(l.words, i, part)) return false;
    if (!target(l.words, i, to)) return false;
    float s = 0;
    if (!seconds_at(l, i, 0.5f, s)) return false;
    pointer_press(item);
    frame();
    // The item ends where its part lies on the target. With the item at (100, 100), the part at
    // (110, 120) and the target at (300, 200), the pointer goes to (290, 180).
    glide({item.x + (to.x - part.x), item.y + (to.y - part.y)}, s);
    pointer_release();
    frame();
    return true;
}

bool Automation::key(const Line& l) {
    if (l.words.size() != 2 || l.words[1] != "back") return fail("usage: key back");
    if (input_hook) input_hook->back();
    else engine_.input().back_released = true;
    frame();
    return true;
}

bool Automation::wait_log(const Line& l) {
    // Taken from the line rather than from the words, so that runs of spaces inside the awaited
    // text survive. The first match is the command itself, since it is the line's first word.
    std::string rest = l.text.substr(l.text.find("wait-log") + 8);
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string::npos) return fail("usage: wait-log TEXT [MAX]");
    rest = rest.substr(b);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    std::string text;
    float max = 30;
    // Between quotes the text is taken exactly, and only a number may follow. The first closing
    // quote ends it; there is no escape for a quote inside.
    if (rest.front() == '"') {
        size_t close = rest.find('"', 1);
        if (close == std::string::npos) return fail("unclosed quote");
        text = rest.substr(1, close - 1);
        std::string tail = rest.substr(close + 1);
        auto tw = split(tail);
        if (tw.size() > 1) return fail("unexpected text after the quoted line");
        if (tw.size() == 1) {
            auto m = number(tw[0]);
            if (!m || *m < 0) return fail("bad MAX \"" + tw[0] + "\"");
            if (*m > kMaxSeconds) return fail(too_long(tw[0]));
            max = *m;
        }
    } else {
        text = rest;
        // Without quotes a last word that is a number is the limit: "level 3 5" waits 5 s for
        // "level 3". A single word is always the text, even if it is a number.
        size_t sp = rest.find_last_of(" \t");
        if (sp != std::string::npos)
            if (auto m = number(rest.substr(sp + 1))) {
                if (*m < 0) return fail("bad MAX \"" + rest.substr(sp + 1) + "\" (quote a line that ends in a number)");
                if (*m > kMaxSeconds) return fail(too_long(rest.substr(sp + 1)));
                max = *m;
                text = rest.substr(0, sp);
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
            }
    }
    size_t found = 0;
    // A log line must equal the text in full. The earliest match from log_mark_ on is taken, and
    // lines before the mark were used by previous waits.
    auto seen = [&] {
        const auto& lines = engine_.log().lines();
        for (size_t k = log_mark_; k < lines.size(); ++k)
            if (lines[k] == text) {
                found = k;
                return true;
            }
        return false;
    };
    // The default of 30 s at 1/60 gives 1800 frames.
    long limit = std::lround(double(max) / step_);
    long n = 0;
    while (!seen() && !quit_) {
        // The log is searched before each frame and once more after the last, so a limit of 0
        // still finds a line already written.
        if (n++ >= limit) return fail("wait-log \"" + text + "\": not written within " + num(max) + " s");
        frame();
    }
    // The next wait-log looks from just after this line: one written in the
    // same frame, or by a side effect before that wait begins, is found.
    log_mark_ = found + 1;
    return true;
}

bool Automation::wait_scene(const Line& l) {
    const auto& w = l.words;
    if (w.size() < 2 || w.size() > 3) return fail("usage: wait-scene NAME [MAX]");
    float max = 30;
    if (w.size() == 3) {
        auto m = number(w[2]);
        if (!m || *m < 0) return fail("bad MAX \"" + w[2] + "\"");
        if (*m > kMaxSeconds) return fail(too_long(w[2]));
        max = *m;
    }
    long limit = std::lround(double(max) / step_);
    long n = 0;
    // Tested before any frame runs, so being in the scene already succeeds at once.
    while (engine_.scene_name() != w[1] && !quit_) {
        if (n++ >= limit) return fail("wait-scene " + w[1] + ": still in \"" + engine_.scene_name() + "\" after " + num(max) + " s");
        frame();
    }
    return true;
}

bool Automation::dump_object(const Line& l) {
    const auto& w = l.words;
    if (w.size() < 2) return fail("usage: dump NAME");
    // The rest of the line: a name may hold spaces ("Main Camera").
    std::string name = w[1];
    for (size_t k = 2; k < w.size(); ++k) name += " " + w[k];
    const GameObject* o = engine_.find(name);
    if (!o) return fail("no object \"" + name + "\" in scene \"" + engine_.scene_name() + "\"");
    out_ << dump(engine_, *o) << "\n";
    return true;
}

bool Automation::burst(const Line& l) {
    if (l.words.size() != 1) return fail("usage: burst");
    const GameObject* last = nullptr;
    for (const auto& o : engine_.objects()) {
        const ParticleSystem* ps = o->get<ParticleSystem>();
        if (!ps || !ps->playing || !ps->place || o->destroying()) continue;
        // The system with the least time running is taken as the latest burst. On a tie the
        // earlier object in the engine's list stays.
        if (!last || ps->time < last->get<ParticleSystem>()->time) last = o.get();
    }
    if (!last) {
        // Finding no burst is an answer and not a failure, so the script goes on.
        out_ << "burst none\n";
        return true;
    }
    Vec3 at = *last->get<ParticleSystem>()->place;
    out_ << "burst " << last->name() << " " << num(at.x) << " " << num(at.y) << "\n";
    return true;
}

bool Automation::get(const Line& l) {
    if (l.words.size() != 2) return fail("usage: get KEY");
    out_ << l.words[1] << " " << engine_.settings().get(l.words[1]) << "\n";
    return true;
}

bool Automation::set(const Line& l) {
    const auto& w = l.words;
    if (w.size() != 3) return fail("usage: set KEY VALUE");
    int v = 0;
    // The whole word must be a decimal integer that fits an int; "1.5", "+5" and overflowing
    // values are refused before the settings are touched.
    auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
    if (ec != std::errc() || p != w[2].data() + w[2].size()) return fail("bad integer \"" + w[2] + "\"");
    if (!utf8(w[1])) return fail("a settings key must be UTF-8 text");
    engine_.settings().set(w[1], v);
    return true;
}

bool Automation::shot(const Line& l) {
    if (l.words.size() != 2) return fail("usage: shot FILE");
    if (!save_shot) return fail("shot: this build has no frame capture");
    std::string error;
    if (!save_shot(l.words[1], &error)) return fail("shot " + l.words[1] + ": " + error);
    return true;
}

bool Automation::screen(const Line& l) {
    const auto& w = l.words;
    int sw = 0, sh = 0;
    // Stays npos if the word count is wrong or there is no 'x'. The sizes then keep their zeros
    // and the range test below gives the usage message.
    size_t x = w.size() == 2 ? w[1].find('x') : std::string::npos;
    if (x != std::string::npos) {
        const char* b = w[1].data();
        auto [p1, e1] = std::from_chars(b, b + x, sw);
        auto [p2, e2] = std::from_chars(b + x + 1, b + w[1].size(), sh);
        // Both numbers must fill their side of the 'x' completely, so "2400x1080px" is refused.
        // Zeroing the pair sends bad text down the same path as bad sizes.
        if (e1 != std::errc() || p1 != b + x || e2 != std::errc() || p2 != b + w[1].size()) sw = sh = 0;
    }
    if (sw <= 0 || sh <= 0 || sw > 16384 || sh > 16384) return fail("usage: screen WxH (for example screen 2400x1080)");
    engine_.set_screen_size(sw, sh);
    return true;
}

bool Automation::view(const Line& l) {
    if (l.words.size() != 1) return fail("usage: view");
    // The two opposite screen corners are turned into world points, so the output follows the
    // current camera and screen size.
    Vec3 lo = engine_.screen_to_world({0, 0, 0});
    Vec3 hi = engine_.screen_to_world({float(engine_.screen_width()), float(engine_.screen_height()), 0});
    out_ << "view " << num(lo.x) << " " << num(lo.y) << " " << num(hi.x) << " " << num(hi.y) << "\n";
    return true;
}

// Fails at the first named object that the outer view test finds in view. An object with empty
// bounds shows nothing and passes, but a name that isn't found is a failure, so a misspelt one
// can't pass unnoticed.
bool Automation::check_offscreen(const Line& l) {
    const auto& w = l.words;
    if (w.size() < 2) return fail("usage: check-offscreen NAME...");
    const GameObject* cam = engine_.main_camera();
    if (!cam) return fail("check-offscreen: scene \"" + engine_.scene_name() + "\" has no camera");
    Vec3 c = cam->position();
    float size = cam->get<Camera>()->ortho_size;
    for (size_t k = 1; k < w.size(); ++k) {
        const GameObject* o = engine_.find(w[k]);
        if (!o) return fail("no object \"" + w[k] + "\" in scene \"" + engine_.scene_name() + "\"");
        Bounds b = shown_bounds(*o);
        if (b.empty || !in_outer_view({c.x, c.y}, size, {b.min.x, b.min.y}, {b.max.x, b.max.y})) continue;
        // The message joins two extents, the half width of the widest view and the half height of
        // the tallest, because no single screen shape need reach both.
        ViewExtent wide = widest_extent(size), tall = tallest_extent(size);
        return fail("check-offscreen: \"" + w[k] + "\" shows from x " + num(b.min.x) + " to " + num(b.max.x) +
                    ", y " + num(b.min.y) + " to " + num(b.max.y) + "; the outer view of the camera at " + num(c.x) + " " + num(c.y) +
                    " reaches x " + num(float(c.x - wide.half_w)) + " to " + num(float(c.x + wide.half_w)) + ", y " +
                    num(float(c.y - tall.half_h)) + " to " + num(float(c.y + tall.half_h)));
    }
    return true;
}

bool Automation::bounds(const Line& l) {
    const auto& w = l.words;
    if (w.size() != 2) return fail("usage: bounds NAME");
    const GameObject* cam = engine_.main_camera();
    if (!cam) return fail("bounds: scene \"" + engine_.scene_name() + "\" has no camera");
    const GameObject* o = engine_.find(w[1]);
    if (!o) return fail("no object \"" + w[1] + "\" in scene \"" + engine_.scene_name() + "\"");
    Bounds b = shown_bounds(*o);
    Vec3 c = cam->position();
    out_ << "{\"bounds\": " << quoted(w[1]) << ", \"scene\": " << quoted(engine_.scene_name());
    // Empty bounds are written as null, so they can't be mistaken for a box at the origin.
    if (b.empty)
        out_ << ", \"min\": null, \"max\": null";
    else
        out_ << ", \"min\": [" << num(b.min.x) << ", " << num(b.min.y) << "], \"max\": [" << num(b.max.x) << ", "
             << num(b.max.y) << "]";
    out_ << ", \"camera\": [" << num(c.x) << ", " << num(c.y) << ", " << num(cam->get<Camera>()->ortho_size) << "]}\n";
    return true;
}

namespace {
// Null both when no overlay is up and when the one that is up is of another type, since
// dynamic_cast passes a null pointer through. The gate command reports either case as closed.
GrownUps* grown_ups_up(const Engine& engine) { return dynamic_cast<GrownUps*>(engine.overlay_up()); }
}  // namespace

bool Automation::gate(const Line& l) {
    if (l.words.size() != 1) return fail("usage: gate");
    GrownUps* g = grown_ups_up(engine_);
    if (!g) {
        out_ << "gate closed\n";
    } else if (g->mode() == GrownUps::Mode::Gate) {
        out_ << "gate question " << g->question() << "\n";
    } else {
        out_ << "gate sound";
        for (SoundChannel c : {SoundChannel::Music, SoundChannel::Voices, SoundChannel::Effects})
            out_ << " " << (c == SoundChannel::Music ? "music" : c == SoundChannel::Voices ? "voices" : "effects") << "="
                 << (engine_.sound_channels().on(engine_.settings(), c) ? "on" : "off");
        out_ << "\n";
    }
    return true;
}

// A press on the box's centre for a frame, then the release.
bool Automation::tap_box(const std::string& name) {
    Overlay* up = engine_.overlay_up();
    if (!up) return fail("gate-tap " + name + ": the gate is not up");
    // The boxes are asked for again on each tap, because the screen size and the overlay's state
    // decide what is there now.
    for (const OverlayBox& b : up->boxes(engine_.screen_width(), engine_.screen_height()))
        if (b.name == name) {
            pointer_press(b.centre());
            frame();
            pointer_release();
            frame();
            // Leaves at once, as the two frames may have changed or closed the overlay whose boxes
            // this loop walks.
            return true;
        }
    return fail("gate-tap: the gate has no \"" + name + "\" now");
}

bool Automation::gate_tap(const Line& l) {
    if (l.words.size() != 2) return fail("usage: gate-tap BOX");
    return tap_box(l.words[1]);
}

bool Automation::gate_answer(const Line& l) {
    if (l.words.size() != 1) return fail("usage: gate-answer");
    GrownUps* g = grown_ups_up(engine_);
    if (!g || g->mode() != GrownUps::Mode::Gate) return fail("gate-answer: no question is showing");
    // The digits are copied before the first tap, and g is not used afterwards, since a tap may
    // change or close the gate.
    std::vector<int> digits = g->answer();
    for (int d : digits)
        if (!tap_box(std::to_string(d))) return false;
    return true;
}

// "repeat N" (N a whole number), with its count.
bool Automation::opens_block(const std::string& line, long* count) {
    std::string text = line.substr(0, line.find('#'));
    auto w = split(text);
    if (w.empty() || w[0] != "repeat") return false;
    if (count) {
        *count = -1;
        if (w.size() == 2) {
            long n = 0;
            auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
            if (ec == std::errc() && p == w[1].data() + w[1].size()) *count = n;
        }
    }
    return true;
}

bool Automation::closes_block(const std::string& line) {
    auto w = split(line.substr(0, line.find('#')));
    return w.size() == 1 && w[0] == "end";
}

// Runs a block read whole (its repeat line first, its end last), each
// repeat its count of times, on a stack of passes rather than by recursion.
bool Automation::run_block(const std::vector<BlockLine>& lines) {
    struct Pass {
        size_t open;   // the block's repeat line
        long left;     // passes still to run after this one
    };
    std::vector<Pass> passes;
    // Counts against one budget shared by all blocks of the script. A block of two lines repeated
    // 3 times costs 3 * (1 + 2) = 9, and since each pass costs one by itself, even an empty block
    // can't run on without limit.
    auto spend = [&] {
        if (++block_lines_ <= line_budget) return true;
        return fail("repeat blocks ran past " + std::to_string(line_budget) + " lines (each pass of a block counts one)");
    };
    for (size_t k = 0; k < lines.size() && !quit_;) {
        const BlockLine& l = lines[k];
        // Set for each line, so that a failure inside a block names the line itself and not its
        // repeat.
        line_no_ = l.line_no;
        if (l.kind == BlockLine::Line) {
            if (!spend() || !command(l.text)) return false;
            ++k;
        } else if (l.kind == BlockLine::Open) {
            if (l.count < 0 || l.count > kMaxRepeat)
                return fail("usage: repeat N, N a whole number from 0 to " + std::to_string(kMaxRepeat) + " (in \"" +
                            l.text + "\")");
            if (l.count == 0) {
                // Jumps past the matching end. That end must not be reached, because no pass was
                // pushed for it to pop.
                k = l.match + 1;
                continue;
            }
            if (!spend()) return false;
            // The pass about to start is already taken off: with a count of 3, left is 2.
            passes.push_back({k, l.count - 1});
            ++k;
        } else if (passes.back().left > 0) {
            --passes.back().left;
            if (!spend()) return false;
            k = passes.back().open + 1;
        } else {
            passes.pop_back();
            ++k;
        }
    }
    return true;
}

// Returns 0 when the script ends or the game quits, and 1 after a failed line. Lines before the
// failing one have already taken effect, as the script isn't checked beforehand.
int Automation::run(std::istream& script) {
    // Lines run as they are read; a repeat block is read to its end first.
    std::string line;
    line_no_ = 0;
    block_lines_ = 0;
    auto skip_bom = [&] {
        if (line_no_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    };
    while (!quit_ && std::getline(script, line)) {
        ++line_no_;
        skip_bom();
        long count = 0;
        if (!opens_block(line, &count)) {
            if (!command(line)) return 1;
            // The handler returns true when the budget stops it midway, so the overrun has to be
            // turned into a failure here.
            if (over_budget_) return fail("past the frame budget of " + std::to_string(frame_budget)), 1;
            continue;
        }
        // The block's lines, each repeat knowing its end; blank and comment
        // lines are left out.
        std::vector<BlockLine> block{{line_no_, line, BlockLine::Open, count, 0}};
        // Indexes into block of the repeats not yet closed, the innermost last. The block is
        // complete once this is empty.
        std::vector<size_t> open{0};
        int first = line_no_;
        while (!open.empty()) {
            if (!std::getline(script, line)) {
                // Points the message at the outermost repeat and not at the end of the script.
                line_no_ = first;
                fail("repeat without end");
                return 1;
            }
            ++line_no_;
            if (opens_block(line, &count)) {
                if (open.size() >= kMaxDepth) {
                    fail("repeat blocks nest at most " + std::to_string(kMaxDepth) + " deep");
                    return 1;
                }
                open.push_back(block.size());
                block.push_back({line_no_, line, BlockLine::Open, count, 0});
            } else if (closes_block(line)) {
                // Set before the end line is added, so the size is the index that line will get:
                // for repeat, tap, end it is 2.
                block[open.back()].match = block.size();
                open.pop_back();
                block.push_back({line_no_, line, BlockLine::Close, 0, 0});
            } else if (!split(line.substr(0, line.find('#'))).empty()) {
                block.push_back({line_no_, line, BlockLine::Line, 0, 0});
            }
        }
        int last = line_no_;
        if (!run_block(block)) return 1;
        if (over_budget_) return fail("past the frame budget of " + std::to_string(frame_budget)), 1;
        // run_block leaves line_no_ at the last line it ran, so it goes back to the last line read
        // to keep later numbers right.
        line_no_ = last;
    }
    out_.flush();
    return 0;
}

}  // namespace sc
