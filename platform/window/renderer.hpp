#pragma once
// Draws the engine's scene with OpenGL ES 3.0 into the bound framebuffer:
// the main camera's background inside the letterboxed view (black bars
// outside), then sprites, particles and text back to front (DrawList),
// batched by texture (QuadBatch), then the veil a young scene fades in
// from, then the optional ad-slot outlines. A scene loaded since the last
// frame is settled first (Engine::settle_scene): drawn as its start sets it up.
//
// World to screen goes through the engine's own camera mapping
// (Engine::world_to_screen), so what is drawn is exactly where the engine
// picks. Positions are in the engine's screen pixels and the viewport
// scales them onto the view.
//
// Sprites are centred on their object; a clipped sprite draws only its clip
// rectangle of that area; a tiled one repeats its texture every `tile`
// world units from its bottom-left corner; a sliced one keeps its image's
// borders at their size and stretches the edges and middle between them
// (nine quads). Text is centred on its object.
// A sprite wholly outside the view is not drawn (and its texture not
// asked for). A textured sprite draws only the parts of its image that are
// not clear, and the solid parts without blending (TextureCoverage): the
// same pixels for far less work on a software rasteriser.
//
// A scene's images load with it: those its first frame draws as they are
// drawn, the rest (hidden and off-screen sprites, other frames of an
// animation) one a frame in the frames after, so that the first frame of a
// scene waits only for what it shows. The previous scene's go at once.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/dirty_boxes.hpp"
#include "platform/window/draw_list.hpp"
#include "platform/window/gl_texture_loader.hpp"
#include "platform/window/image.hpp"
#include "platform/window/letterbox.hpp"
#include "platform/window/particle_effects.hpp"
#include "platform/window/quad_batch.hpp"
#include "platform/window/texture_cache.hpp"

namespace sc {

class Engine;
class FontAtlas;
class Overlay;
class GameObject;
struct Sprite;
struct Text;
struct ParticleSystem;

struct RenderOptions {
    bool show_ad_slots = false;
    // Every sprite drawn whole and blended: the picture that drawing only
    // the parts that show, the solid ones unblended, must match (tests).
    bool whole_sprites = false;
    // Which part of the frame is drawn again. Changed: only the boxes around
    // what differs from the last frame, straight into a target whose age is
    // known (target_age), else into a frame kept in a framebuffer of the
    // renderer's own, which is then copied to the target whole; Whole:
    // everything, every frame. Auto: Changed on a software
    // rasteriser (where every shaded pixel costs the CPU), Whole on a GPU
    // (where the copy would cost more than it saves).
    enum class Redraw { Auto, Whole, Changed } redraw = Redraw::Auto;
    // Each scene comes in from a soft dark over its first few tenths of a
    // second (Renderer::kFadeIn); off for pictures that compare scenes as they are.
    bool fade_in = true;
    // Every quad drawn by the one program that draws both textures and
    // shapes: the picture the smaller programs must match exactly (tests).
    bool one_program = false;
    // The scene's images not drawn yet load one after each frame is drawn;
    // off, they wait for the caller's Renderer::load_pending.
    bool load_pending = true;
    // What the target holds as this frame begins: 0 nothing known, n the
    // frame this renderer drew into it n frames ago (1: the last one; a
    // window whose back buffer keeps its contents over a present, or a
    // chain of n buffers that says how old each is). With Changed and an
    // age, only what changed since that frame is drawn again, straight into
    // the target, and no kept frame is made.
    int target_age = 0;
};

struct RenderStats {
    size_t items = 0;         // sprites, particle systems and texts drawn
    size_t quads = 0;
    size_t draw_calls = 0;
    size_t placeholders = 0;  // sprites whose texture is missing
    size_t opaque_quads = 0;  // drawn without blending
    float redrawn = 0;        // the share of the target drawn again this frame
};

// True when GL_RENDERER names a software rasteriser (llvmpipe, softpipe,
// SwiftShader), where every shaded pixel costs the CPU.
bool software_rasteriser(const std::string& gl_renderer);

class Renderer {
public:
    using Warn = std::function<void(const std::string&)>;
    // Needs a current GL ES 3.0 context for its whole life; check ok().
    // `programs`: when the shader programs are built and checked (QuadBatch).
    explicit Renderer(std::string asset_dir, Warn warn = {},
                      QuadBatch::Programs programs = QuadBatch::Programs::Now);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return batch_.ok(); }
    // Waits for programs asked for and not yet checked; ok() after.
    bool check_programs() { return batch_.check_programs(); }
    int unchecked_programs() const { return batch_.unchecked_programs(); }
    bool check_next_program() { return batch_.check_next_program(); }
    // Whether they are built, not waiting (KHR_parallel_shader_compile only).
    bool programs_built() const { return batch_.programs_built(); }
    // Loads the scene's images not drawn yet, one at a time while `more`
    // says there is time left (a frame's budget on the caller's clock).
    void load_pending(const std::function<bool()>& more);
    const std::string& error() const { return batch_.error(); }

    // Draws a frame into the bound framebuffer of target_w x target_h pixels.
    void draw(Engine& engine, int target_w, int target_h, const RenderOptions& options = {});
    // The letterboxed view of the last frame, read back from the bound
    // framebuffer (call before presenting).
    Image read_view() const;

    const RenderStats& stats() const { return stats_; }
    const Letterbox& view() const { return view_; }
    TextureCache& textures() { return textures_; }
    // Texture files come decoded from here when it has them.
    // The images still to load are decoded there one ahead, off this thread.
    void use_prefetch(std::shared_ptr<ImagePrefetch> p) {
        prefetch_ = p;
        loader_.use_prefetch(std::move(p));
    }
    // The images the next frame draws as the scene stands now, in drawing
    // order: sprites in view (animation frame or image). Needs no GL, so a
    // window can have them decoded while its context is being made.
    static std::vector<std::string> images_in_view(Engine& engine);

    // Seconds a scene takes to fade in, and the colour it comes in from.
    static constexpr float kFadeIn = 0.35f;
    static constexpr Color kFadeColor{0.08f, 0.09f, 0.12f, 1};
    // The veil's opacity at a scene's age: 1 when it loads, 0 from kFadeIn on.
    static float fade_alpha(float scene_age);

    // The placeholder colour for a missing image: a soft hue from its name.
    static Color placeholder_color(const std::string& name);

private:
    // An affine map from world x, y to engine screen pixels.
    struct Projection {
        Vec2 origin, ex, ey;
        Vec2 point(float x, float y) const { return {origin.x + ex.x * x + ey.x * y, origin.y + ex.y * x + ey.y * y}; }
        Vec2 vector(Vec2 v) const { return {ex.x * v.x + ey.x * v.y, ex.y * v.x + ey.y * v.y}; }
        float pixels_per_unit() const;
    };

    void watch(Engine& engine);
    void draw_sprite(Engine& engine, const GameObject& o, const Sprite& s, const Projection& proj);
    void draw_text(const GameObject& o, const Text& t, const Projection& proj);
    void draw_particles(const Engine& engine, const GameObject& o, const ParticleSystem& ps, const Projection& proj);
    void draw_ad_slots(Engine& engine);
    // What an overlay (the grown-ups' gate) shows, over everything.
    void draw_overlay(const Overlay& overlay, int sw, int sh);
    // The veil a scene fades in from, over the whole screen, while it is young.
    void draw_fade(const Engine& engine, int sw, int sh);
    bool ensure_font();
    // Loads the next of the scene's images not loaded yet, if any.
    void load_one_pending();
    // The object's place, angle and scale, read once per item.
    struct Frame {
        Vec2 position;
        float cos = 1, sin = 0;
        Vec2 scale{1, 1};
        Vec2 world(float x, float y) const {
            float sx = x * scale.x, sy = y * scale.y;
            return {cos * sx - sin * sy, sin * sx + cos * sy};
        }
    };
    static Frame frame_of(const GameObject& o);
    // A sliced sprite: nine quads, corners at their own size.
    void draw_sliced(const Frame& f, const Projection& proj, const Sprite& s, GLuint texture, Rgba8 color);
    static Projection projection_of(const Engine& engine);
    // The image a sprite shows now (its animation's frame while playing).
    static const std::string& shown_image(const GameObject& o, const Sprite& s, std::string& frame);
    // False when the rectangle [x0, x1] x [y0, y1] of an object lies wholly
    // outside the engine's screen.
    static bool in_view(const Frame& f, const Projection& proj, float x0, float y0, float x1, float y1, float sw,
                        float sh);
    // A sprite's textured rectangle [x0, x1] x [y0, y1] in its object's own
    // space: only where its image draws anything, solid parts unblended.
    void textured_quad(const Frame& f, const Projection& proj, float x0, float y0, float x1, float y1,
                       const Texture& t, const UvRect& uv, Rgba8 color, QuadStyle style);
    // A rectangle [x0, x1] x [y0, y1] in an object's own space.
    void object_quad(const Frame& f, const Projection& proj, float x0, float y0, float x1, float y1, GLuint texture,
                     const UvRect& uv, Rgba8 color, const QuadStyle& style);

    Warn warn_;
    QuadBatch batch_;
    GlTextureLoader loader_;
    TextureCache textures_;
    std::unique_ptr<FontAtlas> font_;
    bool font_tried_ = false;
    DrawList list_;
    ParticleTracker tracker_;
    std::vector<Particle> particles_;
    Letterbox view_;
    RenderStats stats_;
    int target_h_ = 0;
    bool whole_sprites_ = false;
    float screen_w_ = 0, screen_h_ = 0;   // the engine's screen, in its pixels
    std::vector<std::string> pending_;    // the scene's images still to load, last first
    bool first_of_scene_ = false;         // the last frame drawn found its scene new
    std::shared_ptr<ImagePrefetch> prefetch_;

    // The kept frame (RenderOptions::Redraw::Changed with no target age).
    bool bind_kept(int w, int h);
    void copy_kept(int w, int h, unsigned target_fb);
    void drop_kept();
    unsigned kept_fb_ = 0, kept_tex_ = 0;
    int kept_w_ = 0, kept_h_ = 0;
    bool kept_valid_ = false;             // the kept frame shows the last frame drawn
    bool quads_valid_ = false;            // the batch's kept quads are the last frame's
    uint64_t kept_textures_ = 0;          // the texture cache's releases when it was drawn
    Color kept_bg_{};
    int kept_view_[4] = {0, 0, 0, 0};
    int kept_target_[2] = {0, 0};         // the target's size then
    bool software_ = false;               // GL_RENDERER names a software rasteriser
    bool drawn_ = false;                  // a frame has been drawn
    unsigned dest_fb_ = 0;                // where this frame's changes are drawn: the kept frame or the target
    __GLsync* last_drawn_ = nullptr;      // signalled once the last frame drawn straight into the target is
    // What changed on the picture in each of the last frames, newest last, in
    // the view's pixels (a target some frames old is drawn again over all of
    // it); none when nothing did.
    struct Damage {
        bool whole = false;
        std::vector<DirtyBoxes::Box> boxes;
    };
    static constexpr size_t kMaxAge = 4;
    std::deque<Damage> damage_;
    void record_damage(bool whole);
    // The boxes what changed in the `frames` frames before this one covers,
    // into `out`; false when one of them changed all of it or is not known.
    bool damage_since(size_t frames, std::vector<DirtyBoxes::Box>& out) const;
    std::vector<DirtyBoxes::Box> older_;   // this frame's: what changed on a target since it was drawn
    std::vector<DirtyBoxes::Box> own_;     // this frame's own changes
    // Draws again, into dest_fb_, only what changed since it was drawn.
    void redraw_changed(int target_w, int target_h);
    // Gathers the changed quads of [first, end), and the boxes of `also`,
    // into boxes_ (the view's pixels) and redraw_ (the batch's); returns their pixels.
    float gather_boxes(uint32_t first, uint32_t end, int target_w, int target_h,
                       const std::vector<DirtyBoxes::Box>* also = nullptr);
    uint32_t choose_split() const;
    std::vector<QuadBatch::Changed> changed_;
    std::vector<QuadBatch::Box> redraw_;
    DirtyBoxes dirty_;
    std::vector<DirtyBoxes::Box> boxes_;
    // The still frame: the picture as the quads before still_split_ left
    // it, the target's size.
    bool bind_still();
    void drop_still();
    unsigned still_fb_ = 0, still_tex_ = 0;
    int still_w_ = 0, still_h_ = 0;
    uint32_t still_split_ = 0;
    bool still_valid_ = false;
    uint32_t later_split_ = 0;   // the earliest of the later splits of the frames just before
    int later_frames_ = 0;

    Engine* watched_ = nullptr;
    std::shared_ptr<bool> scene_changed_ = std::make_shared<bool>(true);
};

}  // namespace sc
