#include "platform/window/renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/engine/engine.hpp"
#include "platform/window/font_atlas.hpp"

namespace sc {

namespace {

// The boxes drawn again are made of cells this many pixels square: on
// llvmpipe finer cells save no more, coarser ones (up to its own 64-pixel
// tiles) draw more again than they save.
constexpr int kCell = 8;
// Frames in a row that a later split must have done for before the still
// frame is drawn again with it.
constexpr int kSplitPatience = 10;
// The longest a frame waits for the one before it to be drawn, in nanoseconds.
constexpr GLuint64 kFrameWait = 100'000'000;

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Where the banner stands on a landscape phone: 320 x 50 points on a screen
// 360 points high, centred at the top or bottom; in engine pixels.
struct Slot {
    float x, y, w, h;
};
// y grows upward, so Top is the larger y. On a 1920 x 1080 screen k is 3: the slot is 960 x 150
// with its left edge at 480, and at the top its lower edge is at 930. A screen narrower than the
// scaled 320 points narrows the slot to fit.
Slot banner_slot(int sw, int sh, BannerPlace place) {
    float k = float(sh) / 360.0f;
    float w = std::min(320.0f * k, float(sw)), h = 50.0f * k;
    float y = place == BannerPlace::Top ? float(sh) - h : 0.0f;
    return {(float(sw) - w) / 2, y, w, h};
}

}  // namespace

bool software_rasteriser(const std::string& r) {
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("SwiftShader") != std::string::npos;
}

Renderer::Renderer(std::string asset_dir, Warn warn, QuadBatch::Programs programs)
    : warn_(std::move(warn)), batch_(programs), textures_(std::move(asset_dir), loader_, warn_) {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = software_rasteriser(name ? name : "");
}

Renderer::~Renderer() {
    if (last_drawn_) glDeleteSync(last_drawn_);
    drop_kept();
    drop_still();
}

namespace {

// A w x h RGBA8 texture and a framebuffer drawing into it, bound; false (and
// nothing made) when the driver cannot draw into it.
bool make_frame(unsigned& fb, unsigned& tex, int w, int h) {
    glGenFramebuffers(1, &fb);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteTextures(1, &tex);
    glDeleteFramebuffers(1, &fb);
    tex = fb = 0;
    return false;
}

}  // namespace

bool Renderer::bind_kept(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (!kept_fb_ || w != kept_w_ || h != kept_h_) {
        drop_kept();
        if (!make_frame(kept_fb_, kept_tex_, w, h)) return false;
        kept_w_ = w;
        kept_h_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, kept_fb_);
    return true;
}

// Copies between equal rectangles, so no pixel is scaled. The scissor test would cut the blit, so
// draw() has it switched off before calling.
void Renderer::copy_kept(int w, int h, unsigned target_fb) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_fb_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_fb);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the target for reading as well as drawing, so a later read_view() reads the finished
    // frame from it.
    glBindFramebuffer(GL_FRAMEBUFFER, target_fb);
}

bool Renderer::bind_still() {
    if (still_fb_ && (still_w_ != kept_target_[0] || still_h_ != kept_target_[1])) drop_still();
    if (!still_fb_) {
        if (!make_frame(still_fb_, still_tex_, kept_target_[0], kept_target_[1])) {
            glBindFramebuffer(GL_FRAMEBUFFER, dest_fb_);
            return false;
        }
        still_w_ = kept_target_[0];
        still_h_ = kept_target_[1];
    }
    glBindFramebuffer(GL_FRAMEBUFFER, still_fb_);
    return true;
}

// Zeroing the names and the size makes a second call do nothing and makes the next bind_kept()
// build anew.
void Renderer::drop_kept() {
    if (kept_tex_) glDeleteTextures(1, &kept_tex_);
    if (kept_fb_) glDeleteFramebuffers(1, &kept_fb_);
    kept_tex_ = kept_fb_ = 0;
    kept_w_ = kept_h_ = 0;
    kept_valid_ = false;
}

void Renderer::drop_still() {
    if (still_tex_) glDeleteTextures(1, &still_tex_);
    if (still_fb_) glDeleteFramebuffers(1, &still_fb_);
    still_tex_ = still_fb_ = 0;
    still_w_ = still_h_ = 0;
    still_valid_ = false;
}

void Renderer::record_damage(bool whole) {
    Damage d;
    d.whole = whole;
    if (!whole) d.boxes = own_;
    damage_.push_back(std::move(d));
    while (damage_.size() > kMaxAge) damage_.pop_front();
}

bool Renderer::damage_since(size_t frames, std::vector<DirtyBoxes::Box>& out) const {
    out.clear();
    if (frames > damage_.size()) return false;
    for (size_t i = damage_.size() - frames; i < damage_.size(); ++i) {
        if (damage_[i].whole) return false;
        out.insert(out.end(), damage_[i].boxes.begin(), damage_[i].boxes.end());
    }
    return true;
}

// ey is the screen shift for one world unit up, so its length is the scale even under a turned
// camera.
float Renderer::Projection::pixels_per_unit() const { return length(ey); }

// Hashes the name (FNV-1a) to a hue, so a name gets the same colour in every run. A hash that
// leaves 90 gives hue 1.5 and x 0.5, so case 1 yields (0.5, 1, 0), softened to (0.75, 1, 0.5).
Color Renderer::placeholder_color(const std::string& name) {
    uint32_t h = 2166136261u;
    // The cast to uint8_t keeps the hash alike on platforms where char is signed and where it is
    // not.
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    float hue = float(h % 360u) / 60.0f;
    float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    float r = 0, g = 0, b = 0;
    switch (int(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    // Soft pastel: mixed half way to white.
    return {0.5f + 0.5f * r, 0.5f + 0.5f * g, 0.5f + 0.5f * b, 1};
}

void Renderer::watch(Engine& engine) {
    if (watched_ == &engine) return;
    watched_ = &engine;
    *scene_changed_ = true;
    // The engine may keep the callback longer than this renderer lives. The callback holds only a
    // weak pointer to the flag, so it then does nothing instead of touching a dead object.
    std::weak_ptr<bool> flag = scene_changed_;
    engine.on_scene_loaded([flag](const std::string&) {
        if (auto f = flag.lock()) *f = true;
    });
}

// Samples the camera mapping at the world origin and one unit along x and y; the differences are
// the columns of the affine map. This holds only while the mapping is affine over the plane z = 0.
Renderer::Projection Renderer::projection_of(const Engine& engine) {
    Vec3 o0 = engine.world_to_screen({0, 0, 0});
    Vec3 o1 = engine.world_to_screen({1, 0, 0});
    Vec3 o2 = engine.world_to_screen({0, 1, 0});
    return {{o0.x, o0.y}, {o1.x - o0.x, o1.y - o0.y}, {o2.x - o0.x, o2.y - o0.y}};
}

// The result refers either to the caller's `frame` or to the sprite's own string, so `frame` must
// outlive its use. A playing animation with an empty frame name falls back to the sprite's image.
const std::string& Renderer::shown_image(const GameObject& o, const Sprite& s, std::string& frame) {
    if (const SpriteAnimation* a = o.get<SpriteAnimation>(); a && a->playing) {
        frame = a->current_frame();
        if (!frame.empty()) return frame;
    }
    return s.current_image();
}

// Tests the upright box around the turned rectangle: a square with 50 pixel half sides turned by
// 45 degrees gets half extents of about 70.7. The box can touch the screen where the rectangle
// does not, so the test errs towards drawing; merely touching the edge counts as in view.
bool Renderer::in_view(const Frame& f, const Projection& proj, float x0, float y0, float x1, float y1, float sw,
                       float sh) {
    Vec2 centre = f.world((x0 + x1) / 2, (y0 + y1) / 2);
    Vec2 c = proj.point(f.position.x + centre.x, f.position.y + centre.y);
    Vec2 ax = proj.vector(f.world((x1 - x0) / 2, 0));
    Vec2 ay = proj.vector(f.world(0, (y1 - y0) / 2));
    float hw = std::fabs(ax.x) + std::fabs(ay.x), hh = std::fabs(ax.y) + std::fabs(ay.y);
    return !(c.x + hw < 0 || c.x - hw > sw || c.y + hh < 0 || c.y - hh > sh);
}

std::vector<std::string> Renderer::images_in_view(Engine& engine) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    Projection proj = projection_of(engine);
    const auto sw = float(engine.screen_width()), sh = float(engine.screen_height());
    DrawList list;
    // A list of its own, as this static method has no renderer whose list_ it could reuse.
    list.build(engine);
    for (const DrawItem& item : list.items()) {
        if (item.kind != DrawItem::Kind::Sprite) continue;
        const GameObject& o = *item.object;
        const Sprite& s = *o.get<Sprite>();
        std::string frame;
        const std::string& image = shown_image(o, s, frame);
        // The whole sprite, clipped or not: at worst one image early.
        if (image.empty() || !in_view(frame_of(o), proj, -s.size.x / 2, -s.size.y / 2, s.size.x / 2, s.size.y / 2, sw, sh))
            continue;
        // The set only filters repeats; the vector keeps the order in which the images are first
        // drawn.
        if (seen.insert(image).second) out.push_back(image);
    }
    return out;
}

// Only the turn about z is used, converted from degrees.
Renderer::Frame Renderer::frame_of(const GameObject& o) {
    Frame f;
    Vec3 p = o.position();
    f.position = {p.x, p.y};
    float a = o.euler().z * kDegToRad;
    f.cos = std::cos(a);
    f.sin = std::sin(a);
    Vec3 s = o.lossy_scale();
    f.scale = {s.x, s.y};
    return f;
}

// Turns the rectangle into a centre and two half-axis vectors on screen. The object's position is
// added to the centre alone, since the axes are directions; a negative scale reverses an axis and
// so mirrors the image.
void Renderer::object_quad(const Frame& f, const Projection& proj, float x0, float y0, float x1, float y1,
                           GLuint texture, const UvRect& uv, Rgba8 color, const QuadStyle& style) {
    Vec2 centre = f.world((x0 + x1) / 2, (y0 + y1) / 2);
    Vec2 c = proj.point(f.position.x + centre.x, f.position.y + centre.y);
    Vec2 ax = proj.vector(f.world((x1 - x0) / 2, 0));
    Vec2 ay = proj.vector(f.world(0, (y1 - y0) / 2));
    batch_.add(texture, c, ax, ay, uv, color, style);
    ++stats_.quads;
}

void Renderer::draw(Engine& engine, int target_w, int target_h, const RenderOptions& options) {
    engine.settle_scene();   // a scene just loaded is drawn as its start sets it up
    watch(engine);
    bool first_of_scene = *scene_changed_;
    if (first_of_scene) {
        *scene_changed_ = false;
        std::set<std::string> images = scene_images(engine);
        textures_.release_except(images);
        pending_.assign(images.rbegin(), images.rend());
        if (prefetch_) {
            std::set<std::string> paths;
            for (const auto& name : images) paths.insert(textures_.path_for(name));
            prefetch_->forget_except(paths);
        }
    }
    stats_ = {};
    target_h_ = target_h;
    whole_sprites_ = options.whole_sprites;
    const int sw = engine.screen_width(), sh = engine.screen_height();
    screen_w_ = float(sw);
    screen_h_ = float(sh);
    view_ = Letterbox(target_w, target_h, sw, sh);

    GLint target_fb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target_fb);
    using Redraw = RenderOptions::Redraw;
    // The very first frame is drawn whole in any case: it goes straight to
    // the target, so that the window shows something before the kept frame
    // is made and the driver has readied its copy. After it, a target that
    // keeps what was drawn into it (its age known) has only what changed
    // since drawn into it again; any other has the frame kept in a
    // framebuffer of the renderer's own, drawn again where it changed and
    // copied out whole (the first such frame drawn whole into it).
    const bool changes = options.redraw == Redraw::Changed || (options.redraw == Redraw::Auto && software_);
    bool keep = changes && drawn_;
    const bool direct = keep && options.target_age > 0;
    const bool very_first = !drawn_;
    drawn_ = true;
    if (direct) drop_kept();
    // Straight into the target, nothing else makes a frame wait for the last
    // to be drawn (the kept frame's copy did), and a driver would queue
    // frame after frame, each with all its commands: at most one stays in flight.
    if (last_drawn_) {
        if (direct) glClientWaitSync(last_drawn_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWait);
        glDeleteSync(last_drawn_);
        last_drawn_ = nullptr;
    }
    if (keep && !direct && !bind_kept(target_w, target_h)) keep = false;
    dest_fb_ = keep && !direct ? kept_fb_ : GLuint(target_fb);

    Color bg{0, 0, 0, 1};
    if (GameObject* cam = engine.main_camera())
        if (const Camera* c = cam->get<Camera>()) bg = c->background.clamped();
    const int view[4] = {view_.x(), view_.gl_y(), view_.width(), view_.height()};
    // Anything drawn outside the quads (the bars, the background colour) or
    // any texture that may now stand for another image (after a release):
    // all of it again. A texture newly loaded changes the quads that show
    // it, and only those. A target some frames old is drawn again wherever
    // the frames since changed it.
    const bool picture_whole = !quads_valid_ || textures_.releases() != kept_textures_ || !(bg == kept_bg_) ||
                               !std::equal(view, view + 4, kept_view_) || target_w != kept_target_[0] ||
                               target_h != kept_target_[1];
    bool whole = !keep || picture_whole;
    if (direct) whole = whole || !damage_since(size_t(options.target_age - 1), older_);
    else whole = whole || !kept_valid_;
    if (!direct) older_.clear();
    kept_valid_ = false;
    quads_valid_ = false;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target_w, target_h);
    if (whole) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (view_.width() <= 0 || view_.height() <= 0 || !ok()) {
        stats_.redrawn = 1;
        record_damage(true);
        if (keep && !direct) copy_kept(target_w, target_h, GLuint(target_fb));
        return;
    }
    glViewport(view_.x(), view_.gl_y(), view_.width(), view_.height());

    batch_.begin(sw, sh, float(view_.width()) / float(sw));
    // The very first frame with the one program that does it all, the same
    // picture: a software rasteriser compiles one program for it, not two,
    // and the smaller ones are made on the frames after.
    batch_.use_one_program(options.one_program || very_first);
    Projection proj = projection_of(engine);

    list_.build(engine);
    for (const DrawItem& item : list_.items()) {
        const GameObject& o = *item.object;
        ++stats_.items;
        switch (item.kind) {
        case DrawItem::Kind::Sprite: draw_sprite(engine, o, *o.get<Sprite>(), proj); break;
        case DrawItem::Kind::Particles: draw_particles(engine, o, *o.get<ParticleSystem>(), proj); break;
        case DrawItem::Kind::Text: draw_text(o, *o.get<Text>(), proj); break;
        }
    }
    tracker_.sweep();
    if (options.fade_in) draw_fade(engine, sw, sh);
    if (options.show_ad_slots) draw_ad_slots(engine);
    if (const Overlay* up = engine.overlay_up()) draw_overlay(*up, sw, sh);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glEnable(GL_SCISSOR_TEST);
    if (whole) {
        glScissor(view_.x(), view_.gl_y(), view_.width(), view_.height());
        glClear(GL_COLOR_BUFFER_BIT);
        batch_.flush();
        stats_.redrawn = float(view_.width()) * float(view_.height()) / (float(target_w) * float(target_h));
        still_valid_ = false;
        // What changed on the picture all the same, for a target that shows
        // the frame before this one next time.
        own_.clear();
        if (changes && !picture_whole) {
            batch_.changed_quads(changed_);
            if (!changed_.empty()) {
                gather_boxes(0, UINT32_MAX, target_w, target_h);
                own_ = boxes_;
            }
        }
        record_damage(!changes || picture_whole);
    } else {
        redraw_changed(target_w, target_h);
        record_damage(false);
    }
    glDisable(GL_SCISSOR_TEST);
    stats_.draw_calls = batch_.draw_calls();
    if (changes) {
        batch_.keep_for_next();
        quads_valid_ = true;
        kept_valid_ = keep && !direct;
        kept_textures_ = textures_.releases();
        kept_bg_ = bg;
        std::copy(view, view + 4, kept_view_);
        kept_target_[0] = target_w;
        kept_target_[1] = target_h;
    }
    if (keep && !direct) copy_kept(target_w, target_h, GLuint(target_fb));
    if (changes && !(keep && !direct)) last_drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!first_of_scene && options.load_pending) load_one_pending();
    first_of_scene_ = first_of_scene;
}

void Renderer::load_pending(const std::function<bool()>& more) {
    // Not in the frame that found the scene new: it loaded what it shows.
    if (first_of_scene_) return;
    while (more()) {
        while (!pending_.empty() && textures_.is_loaded(pending_.back())) pending_.pop_back();
        if (pending_.empty()) return;
        load_one_pending();
    }
}

float Renderer::gather_boxes(uint32_t first, uint32_t end, int target_w, int target_h,
                             const std::vector<DirtyBoxes::Box>* also) {
    const float kx = float(view_.width()) / screen_w_, ky = float(view_.height()) / screen_h_;
    const float vw = float(view_.width()), vh = float(view_.height());
    const int vx = view_.x(), vy = view_.gl_y();
    dirty_.reset(target_w, target_h, kCell);
    // Each changed quad in the view's pixels, a pixel wider all round.
    for (const QuadBatch::Changed& c : changed_) {
        if (c.quad < first || c.quad >= end) continue;
        const QuadBatch::Box& q = c.box;
        dirty_.mark(vx + int(std::floor(std::clamp(q.x0 * kx, -2.0f, vw))) - 1,
                    vy + int(std::floor(std::clamp(q.y0 * ky, -2.0f, vh))) - 1,
                    vx + int(std::ceil(std::clamp(q.x1 * kx, 0.0f, vw + 2))) + 1,
                    vy + int(std::ceil(std::clamp(q.y1 * ky, 0.0f, vh + 2))) + 1);
    }
    if (also)
        for (const DirtyBoxes::Box& b : *also) dirty_.mark(vx + b.x0, vy + b.y0, vx + b.x1, vy + b.y1);
    // The boxes cut to the view (the bars stay as they are), in the view's
    // pixels, and in the batch's a pixel wider: every quad that could reach
    // into a box reaches into that.
    boxes_.clear();
    redraw_.clear();
    float area = 0;
    for (const DirtyBoxes::Box& t : dirty_.boxes()) {
        DirtyBoxes::Box b{std::max(t.x0 - vx, 0), std::max(t.y0 - vy, 0), std::min(t.x1 - vx, view_.width()),
                          std::min(t.y1 - vy, view_.height())};
        if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
        boxes_.push_back(b);
        redraw_.push_back({float(b.x0 - 1) / kx, float(b.y0 - 1) / ky, float(b.x1 + 1) / kx, float(b.y1 + 1) / ky});
        area += float(b.area());
    }
    return area;
}

uint32_t Renderer::choose_split() const {
    // The latest place in the order with at most a quarter of the changed
    // pixels before it: the sky, hills and houses behind what moves, but
    // not, say, the sun that pulses in it.
    std::vector<std::pair<uint32_t, float>> by_place;
    by_place.reserve(changed_.size());
    float total = 0;
    for (const QuadBatch::Changed& c : changed_) {
        float a = (c.box.x1 - c.box.x0) * (c.box.y1 - c.box.y0);
        by_place.push_back({c.quad, a});
        total += a;
    }
    std::sort(by_place.begin(), by_place.end());
    uint32_t split = 0;
    float before = 0;
    for (const auto& [quad, a] : by_place) {
        if (before > total / 4) break;
        split = quad;
        before += a;
    }
    return split;
}

void Renderer::redraw_changed(int target_w, int target_h) {
    // The still frame keeps the quads before its split by their place.
    batch_.changed_quads(changed_, still_valid_ ? still_split_ : 0);
    own_.clear();
    if (changed_.empty() && older_.empty()) return;
    const int vx = view_.x(), vy = view_.gl_y();
    const float view_area = screen_w_ * screen_h_;
    auto changed_area = [&](uint32_t end) {
        float a = 0;
        for (const QuadBatch::Changed& c : changed_)
            if (c.quad < end) a += (c.box.x1 - c.box.x0) * (c.box.y1 - c.box.y0);
        return a;
    };
    // The boxes drawn again in the target: what changed since the last
    // frame (kept as this frame's own), and on a target some frames old
    // what changed in the frames since it was drawn as well.
    auto target_boxes = [&] {
        float a = gather_boxes(0, UINT32_MAX, target_w, target_h);
        own_ = boxes_;
        if (!older_.empty()) a = gather_boxes(0, UINT32_MAX, target_w, target_h, &older_);
        return a;
    };
    // What stands still behind what moves is kept apart, in the still frame:
    // the quads before the split, drawn once and then again only where they
    // change. While most of the screen changes (the camera moves), it goes.
    // A split chosen while things came in may keep back too little once they
    // have settled: when a later one would have done for a while, it moves.
    bool fresh = false;
    if (still_valid_ && changed_area(still_split_) > view_area / 2) still_valid_ = false;
    uint32_t split = choose_split();
    if (still_valid_) {
        if (split > still_split_) {
            later_split_ = later_frames_++ ? std::min(later_split_, split) : split;
        } else {
            later_frames_ = 0;
        }
        if (later_frames_ >= kSplitPatience) {
            still_valid_ = false;
            split = later_split_;
        }
    }
    if (!still_valid_) later_frames_ = 0;
    float area = 0;
    if (!still_valid_ && changed_area(UINT32_MAX) < view_area / 2) {
        if (split > 0 && bind_still()) {
            still_split_ = split;
            still_valid_ = fresh = true;
            glScissor(vx, vy, view_.width(), view_.height());
            glClear(GL_COLOR_BUFFER_BIT);
            batch_.flush_within({{0, 0, screen_w_, screen_h_}}, [](size_t) {}, 0, split);
            area = float(view_.width()) * float(view_.height());
        }
    }
    if (!still_valid_) {
        // Each box cleared and drawn again with every quad that reaches into it.
        glBindFramebuffer(GL_FRAMEBUFFER, dest_fb_);
        area = target_boxes();
        batch_.flush_within(redraw_, [&](size_t i) {
            const DirtyBoxes::Box& b = boxes_[i];
            glScissor(vx + b.x0, vy + b.y0, b.x1 - b.x0, b.y1 - b.y0);
            glClear(GL_COLOR_BUFFER_BIT);
        });
    } else {
        const float behind = fresh ? 0 : gather_boxes(0, still_split_, target_w, target_h);
        if (behind > 0) {
            area += behind;
            glBindFramebuffer(GL_FRAMEBUFFER, still_fb_);
            batch_.flush_within(redraw_, [&](size_t i) {
                const DirtyBoxes::Box& b = boxes_[i];
                glScissor(vx + b.x0, vy + b.y0, b.x1 - b.x0, b.y1 - b.y0);
                glClear(GL_COLOR_BUFFER_BIT);
            }, 0, still_split_);
        }
        // Each box copied from the still frame, and the quads from the split
        // on drawn over it.
        area += target_boxes();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still_fb_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest_fb_);
        batch_.flush_within(redraw_, [&](size_t i) {
            const DirtyBoxes::Box& b = boxes_[i];
            const int x0 = vx + b.x0, y0 = vy + b.y0, x1 = vx + b.x1, y1 = vy + b.y1;
            glScissor(x0, y0, x1 - x0, y1 - y0);
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }, still_split_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, dest_fb_);
    stats_.redrawn = area / (float(target_w) * float(target_h));
}

// Names that drawing has already loaded are dropped first, so a call spends its one load on an
// image still needed. With a, b and c due and a loaded, it loads b and asks the prefetch for c.
void Renderer::load_one_pending() {
    while (!pending_.empty() && textures_.is_loaded(pending_.back())) pending_.pop_back();
    if (pending_.empty()) return;
    textures_.get(pending_.back());
    // Removed whether or not the load worked, so an image that fails does not hold up the rest of
    // the queue.
    pending_.pop_back();
    while (!pending_.empty() && textures_.is_loaded(pending_.back())) pending_.pop_back();
    if (prefetch_ && !pending_.empty()) {
        std::string path = textures_.path_for(pending_.back());
        if (!path.empty()) prefetch_->request(path);
    }
}

// Works out the rectangle and texture coordinates first, then drops what is out of view, and only
// then asks for the texture. Moving the texture request earlier would load images for sprites
// nobody sees.
void Renderer::draw_sprite(Engine& engine, const GameObject& o, const Sprite& s, const Projection& proj) {
    std::string frame;
    const std::string* image = &shown_image(o, s, frame);
    float w = s.size.x, h = s.size.y;
    float x0 = -w / 2, x1 = w / 2, y0 = -h / 2, y1 = h / 2;
    UvRect uv;
    QuadStyle style;
    if (s.clipped) {
        // The clip is in shares of the sprite, from its bottom-left corner. On a sprite 4 wide, a
        // clip at 0.5 with width 0.8 is cut to 0.5..1 and covers x from 0 to 2.
        float cx = std::clamp(s.clip.x, 0.0f, 1.0f), cy = std::clamp(s.clip.y, 0.0f, 1.0f);
        float cx1 = std::clamp(s.clip.x + s.clip.w, 0.0f, 1.0f), cy1 = std::clamp(s.clip.y + s.clip.h, 0.0f, 1.0f);
        if (cx1 <= cx || cy1 <= cy) return;
        x0 = -w / 2 + cx * w;
        x1 = -w / 2 + cx1 * w;
        y0 = -h / 2 + cy * h;
        y1 = -h / 2 + cy1 * h;
        // v runs downward in the image, hence 1 minus the clip's height at the bottom and top.
        uv = {cx, cx1, 1 - cy, 1 - cy1};
    }
    // A tile size of zero or less would break the divisions, so such a sprite is stretched
    // instead. A sprite 5 wide with a tile of 2 gets u from 0 to 2.5. Measuring from the unclipped
    // corner keeps the pattern in place when the clip moves.
    if (s.tiled && s.tile.x > 0 && s.tile.y > 0) {
        // From the bottom-left corner, one texture every tile.
        uv.left = (x0 + w / 2) / s.tile.x;
        uv.right = (x1 + w / 2) / s.tile.x;
        uv.bottom = 1 - (y0 + h / 2) / s.tile.y;
        uv.top = 1 - (y1 + h / 2) / s.tile.y;
        style.mode = QuadMode::TextureWrap;
        // An axis that shows one tile or less does not repeat: no bleed from its far edge.
        constexpr float kOneTile = 1.0001f;
        // A material's offset, added below, can push the coordinates across a tile's edge, where
        // clamping would smear the border instead of repeating.
        if (s.material.empty()) {
            // The clamp flags travel in the style's corner field and are added, so both axes can
            // be set at once.
            if (std::max(uv.left, uv.right) <= kOneTile && std::min(uv.left, uv.right) >= 0) style.corner += kClampU;
            if (1 - std::min(uv.bottom, uv.top) <= kOneTile && std::max(uv.bottom, uv.top) <= 1) style.corner += kClampV;
        }
    }
    if (!s.material.empty()) {
        Vec2 off = engine.material(s.material).texture_offset;
        uv.left += off.x;
        uv.right += off.x;
        // Subtracted, where u is added, because v runs the other way from world y.
        uv.bottom -= off.y;
        uv.top -= off.y;
        style.mode = QuadMode::TextureWrap;
    }
    Frame f = frame_of(o);
    // Wholly outside the view: nothing to draw, no texture to load.
    if (!in_view(f, proj, x0, y0, x1, y1, screen_w_, screen_h_)) return;
    if (image->empty()) {
        object_quad(f, proj, x0, y0, x1, y1, 0, uv, Rgba8::from(s.color), {QuadMode::Shape, 0, 0});
        return;
    }
    const Texture* t = textures_.get(*image);
    if (!t) {
        ++stats_.placeholders;
        // The missing image's colour is multiplied by the sprite's own, so tint and fading still
        // show.
        object_quad(f, proj, x0, y0, x1, y1, 0, uv, Rgba8::times(s.color, placeholder_color(*image)),
                    {QuadMode::Shape, 0.3f, 0});
        return;
    }
    if (s.sliced) {
        draw_sliced(f, proj, s, t->id, Rgba8::from(s.color));
        return;
    }
    textured_quad(f, proj, x0, y0, x1, y1, *t, uv, Rgba8::from(s.color), style);
}

// Splits the rectangle along the image's coverage cells, leaving out clear areas and marking solid
// ones opaque. It falls back to one quad whenever splitting is not exact or not worth it.
void Renderer::textured_quad(const Frame& f, const Projection& proj, float x0, float y0, float x1, float y1,
                             const Texture& t, const UvRect& uv, Rgba8 color, QuadStyle style) {
    const TextureCoverage& cov = t.coverage;
    // Even a solid image must be blended when its tint is translucent, so opaque also needs a
    // drawn alpha of 255.
    const bool solid_color = color.a == 255;
    if (whole_sprites_) {
        object_quad(f, proj, x0, y0, x1, y1, t.id, uv, color, style);
        return;
    }
    if (cov.empty() || color.a == 0) return;
    // Parts cut from a turned sprite would meet at edges that rounding leaves
    // a hair apart, where a pixel could be missed or drawn twice: turned
    // sprites (and any under a turned camera) draw whole.
    const bool square_on = f.sin == 0 && std::fabs(f.cos) == 1 && proj.ex.y == 0 && proj.ey.x == 0;
    // The comparisons are exact on purpose. Even a half turn draws whole, since the sine of a
    // float near pi is not quite zero.
    if (cov.uniform() || !square_on) {
        style.opaque = solid_color && cov.opaque();
        stats_.opaque_quads += style.opaque;
        object_quad(f, proj, x0, y0, x1, y1, t.id, uv, color, style);
        return;
    }
    // The image's cells, repeated as often as the quad's texture
    // coordinates span (tiled or scrolled); each part cut to the quad.
    const float ul = std::min(uv.left, uv.right), uh = std::max(uv.left, uv.right);
    const float vl = std::min(uv.top, uv.bottom), vh = std::max(uv.top, uv.bottom);
    const bool wraps = style.mode == QuadMode::TextureWrap;
    // Whole copies of the image that the span touches: u from 0.5 to 2.25 gives copies 0, 1 and 2.
    // Without wrapping there is only copy 0.
    const float ku0 = wraps ? std::floor(ul) : 0, ku1 = wraps ? std::ceil(uh) : 1;
    const float kv0 = wraps ? std::floor(vl) : 0, kv1 = wraps ? std::ceil(vh) : 1;
    constexpr float kMaxParts = 2048;
    // One blended quad is drawn for an empty or NaN span, for more than kMaxParts parts, and for
    // unwrapped coordinates outside 0..1, which the cells do not cover.
    if (!(uh > ul && vh > vl) || (ku1 - ku0) * (kv1 - kv0) * float(cov.rects().size()) > kMaxParts ||
        (!wraps && (ul < 0 || uh > 1 || vl < 0 || vh > 1))) {
        object_quad(f, proj, x0, y0, x1, y1, t.id, uv, color, style);
        return;
    }
    // Texture coordinate to the quad's own x and y: one affine map per axis.
    const float du = uv.right - uv.left, dv = uv.top - uv.bottom;
    // The ends are returned as given rather than computed, so rounding cannot move the outer edges
    // away from those of the whole quad.
    auto x_at = [&](float u) { return u == uv.left ? x0 : (u == uv.right ? x1 : x0 + (u - uv.left) / du * (x1 - x0)); };
    auto y_at = [&](float v) { return v == uv.bottom ? y0 : (v == uv.top ? y1 : y0 + (v - uv.bottom) / dv * (y1 - y0)); };
    auto corner = [&](float x, float y) {
        Vec2 w = f.world(x, y);
        return proj.point(f.position.x + w.x, f.position.y + w.y);
    };
    for (const TextureCoverage::Rect& r : cov.rects()) {
        QuadStyle part = style;
        part.opaque = solid_color && r.cover == Cover::Opaque;
        for (float ku = ku0; ku < ku1; ++ku)
            for (float kv = kv0; kv < kv1; ++kv) {
                // The cell moved to its copy, then cut to the quad: a cell 0.25..0.5 in copy 1 is
                // 1.25..1.5, and 1.25..1.4 if the quad ends at 1.4.
                float ua = std::max(ul, ku + cov.u(r.c0)), ub = std::min(uh, ku + cov.u(r.c1));
                float va = std::max(vl, kv + cov.v(r.r0)), vb = std::min(vh, kv + cov.v(r.r1));
                if (!(ub > ua && vb > va)) continue;
                // Each part keeps the quad's direction. With the usual bottom 1 and top 0, dv is
                // negative, so the larger v goes to the bottom; without this, parts would come out
                // flipped.
                UvRect puv = uv;
                (du > 0 ? puv.left : puv.right) = ua;
                (du > 0 ? puv.right : puv.left) = ub;
                (dv > 0 ? puv.bottom : puv.top) = va;
                (dv > 0 ? puv.top : puv.bottom) = vb;
                float px0 = x_at(puv.left), px1 = x_at(puv.right), py0 = y_at(puv.bottom), py1 = y_at(puv.top);
                if (!in_view(f, proj, std::min(px0, px1), std::min(py0, py1), std::max(px0, px1), std::max(py0, py1),
                             screen_w_, screen_h_))
                    continue;
                // Corners are passed as points, not as centre and axes, so that neighbouring parts
                // compute the same shared corner and leave no gap.
                const Vec2 p[4] = {corner(px0, py0), corner(px1, py0), corner(px1, py1), corner(px0, py1)};
                batch_.add_corners(t.id, p, puv, color, part);
                ++stats_.quads;
                stats_.opaque_quads += part.opaque;
            }
    }
}

// Borders come in the order left, bottom, right, top. The quads span the full size and the whole
// image, so no clip or tile rectangle is passed in.
void Renderer::draw_sliced(const Frame& f, const Projection& proj, const Sprite& s, GLuint texture, Rgba8 color) {
    const float w = s.size.x, h = s.size.y;
    const float l = s.border[0], b = s.border[1], r = s.border[2], t = s.border[3];
    // Borders wider than the sprite shrink alike, so the corners still meet.
    float kx = l + r > w ? w / (l + r) : 1.0f, ky = b + t > h ? h / (b + t) : 1.0f;
    // With a width of 10 and side borders of 2 the columns meet at -5, -3, 3 and 5. With a width
    // of 3, kx is 0.75 and they meet at -1.5, 0, 0 and 1.5; the middle column is then empty and
    // skipped.
    const float xs[4] = {-w / 2, -w / 2 + l * kx, w / 2 - r * kx, w / 2};
    const float ys[4] = {-h / 2, -h / 2 + b * ky, h / 2 - t * ky, h / 2};
    // Borders are divided by slice_image, so the two must be in the same unit.
    const float us[4] = {0, l / s.slice_image.x, 1 - r / s.slice_image.x, 1};
    const float vs[4] = {1, 1 - b / s.slice_image.y, t / s.slice_image.y, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                object_quad(f, proj, xs[i], ys[j], xs[i + 1], ys[j + 1], texture, {us[i], us[i + 1], vs[j], vs[j + 1]},
                            color, {});
}

// A failed bake leaves font_ null but font_tried_ set, so later text is skipped without baking
// again every frame.
bool Renderer::ensure_font() {
    if (!font_tried_) {
        // Baked when text is first shown.
        font_tried_ = true;
        font_ = std::make_unique<FontAtlas>(warn_);
        if (!font_->ok()) font_.reset();
    }
    return font_ != nullptr;
}

void Renderer::draw_overlay(const Overlay& overlay, int sw, int sh) {
    const float edge = 6.0f * float(sh) / 1080.0f;   // the house's outline
    auto shape = [&](float x, float y, float w, float h, Color c, float corner) {
        batch_.add(0, {x + w / 2, y + h / 2}, {w / 2, 0}, {0, h / 2}, {}, Rgba8::from(c), {QuadMode::Shape, corner, 1});
        ++stats_.quads;
    };
    for (const OverlayBox& b : overlay.boxes(sw, sh)) {
        // The outline is a larger shape laid under the fill, which leaves a rim `edge` wide: 6
        // pixels on a screen 1080 high, 4 on one 720 high.
        if (b.outline.a > 0) shape(b.x - edge, b.y - edge, b.w + 2 * edge, b.h + 2 * edge, b.outline, b.corner);
        if (b.fill.a > 0) shape(b.x, b.y, b.w, b.h, b.fill, b.corner);
        // The font is asked for last, so boxes without text never cause a bake.
        if (b.text.empty() || b.text_size <= 0 || !ensure_font()) continue;
        float k = b.text_size / font_->line_height();   // engine pixels per font pixel
        Vec2 c = b.centre();
        Rgba8 color = Rgba8::from(b.text_color);
        // The layout works in font pixels, so the box's width is divided by k going in and the
        // glyph positions are multiplied by k coming out.
        for (const FontAtlas::Placed& g : font_->layout(b.text, b.w / k)) {
            Vec2 gc{c.x + (g.x0 + g.x1) / 2 * k, c.y + (g.y0 + g.y1) / 2 * k};
            batch_.add(font_->texture(), gc, {(g.x1 - g.x0) / 2 * k, 0}, {0, (g.y1 - g.y0) / 2 * k},
                       {g.u0, g.u1, g.v1, g.v0}, color, {QuadMode::Glyph, 0, 0});
            ++stats_.quads;
        }
    }
}

void Renderer::draw_text(const GameObject& o, const Text& t, const Projection& proj) {
    // A size of zero would make k zero and the wrap width a division by zero.
    if (!ensure_font() || t.size <= 0) return;
    float k = t.size / font_->line_height();   // world units per font pixel
    // With size 0.5 and a line height of 50, k is 0.01, so a width of 3 wraps at 300 font pixels.
    // Zero is passed when the text has no width.
    float wrap = t.width > 0 ? t.width / k : 0;
    Frame f = frame_of(o);
    Rgba8 color = Rgba8::from(t.color);
    for (const FontAtlas::Placed& g : font_->layout(t.text, wrap))
        object_quad(f, proj, g.x0 * k, g.y0 * k, g.x1 * k, g.y1 * k, font_->texture(), {g.u0, g.u1, g.v1, g.v0}, color,
                    {QuadMode::Glyph, 0, 0});
}

void Renderer::draw_particles(const Engine& engine, const GameObject& o, const ParticleSystem& ps,
                              const Projection& proj) {
    auto state = tracker_.state(o, ps, engine.time().time);
    if (!state) return;
    // The vector is shared by all systems and cleared for each, which reuses its memory from frame
    // to frame.
    particles_.clear();
    emit_particles(particle_look(ps.effect, o.name()), *state, particles_);
    float ppu = proj.pixels_per_unit();
    for (const Particle& p : particles_) {
        float a = p.angle * kDegToRad, c = std::cos(a), s = std::sin(a);
        // Particle positions go straight through the projection without the object's Frame, so
        // they must already be in world units.
        Vec2 centre = proj.point(p.position.x, p.position.y);
        Vec2 ax = proj.vector({c * p.half.x, s * p.half.x});
        Vec2 ay = proj.vector({-s * p.half.y, c * p.half.y});
        // p.soft is a share of the smaller half side, turned into pixels here: 0.5 of 0.2 units at
        // 100 pixels per unit is 10.
        float soft = p.soft * std::min(p.half.x, p.half.y) * ppu;
        batch_.add(0, centre, ax, ay, {}, Rgba8::from(p.color), {QuadMode::Shape, p.corner, soft});
        ++stats_.quads;
    }
}

float Renderer::fade_alpha(float scene_age) {
    float k = std::clamp(scene_age / kFadeIn, 0.0f, 1.0f);
    return 1 - k * k * (3 - 2 * k);
}

void Renderer::draw_fade(const Engine& engine, int sw, int sh) {
    float a = fade_alpha(engine.scene_age());
    if (a <= 0) return;
    Color c = kFadeColor;
    c.a = a;
    float w = float(sw), h = float(sh);
    batch_.add(0, {w / 2, h / 2}, {w / 2, 0}, {0, h / 2}, {}, Rgba8::from(c), {QuadMode::Shape, 0, 0});
    ++stats_.quads;
}

void Renderer::draw_ad_slots(Engine& engine) {
    const int sw = engine.screen_width(), sh = engine.screen_height();
    auto outline = [&](Slot r, float alpha) {
        batch_.add(0, {r.x + r.w / 2, r.y + r.h / 2}, {r.w / 2, 0}, {0, r.h / 2}, {}, Rgba8::from({1, 1, 1, alpha}),
                   {QuadMode::Outline, 0, 0});
        ++stats_.quads;
    };
    // The full-screen ads cover the whole view.
    outline({4, 4, float(sw) - 8, float(sh) - 8}, 0.35f);
    BannerPlace place = BannerPlace::Bottom;
    bool visible = false;
    // The cast gives null for any other kind of display, or none; the slot is then shown faint at
    // the bottom.
    if (auto* ads = dynamic_cast<OfflineDisplayAds*>(engine.ads().display)) {
        place = ads->banner_place;
        visible = ads->banner_visible;
    }
    outline(banner_slot(sw, sh, place), visible ? 0.8f : 0.35f);
}

// Copies only the view, without the bars, and returns an empty image when the view has no area.
Image Renderer::read_view() const {
    Image img;
    if (view_.width() <= 0 || view_.height() <= 0) return img;
    img.width = view_.width();
    img.height = view_.height();
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view_.x(), view_.gl_y(), img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL returns the bottom row first, so the rows are turned over to start at the top.
    img.flip_rows();
    // Blending can leave partial alpha in the framebuffer, which would make the saved picture
    // see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace sc
