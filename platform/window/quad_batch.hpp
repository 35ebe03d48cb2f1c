#pragma once
// Collects the frame's quads and draws them, one draw call per run of quads
// that share a texture and blending. Quads that sample no texture (shapes,
// outlines) join whatever blended run is open, so plain sprites, particles
// and placeholders between two sprites of one texture cost no extra call.
// A run draws with the smallest of three programs that covers it: textured
// quads only, shapes only, or both (a software rasteriser runs every branch
// of a shader for every pixel, so a sprite drawn by the program with both
// pays for the shapes too). Each is made the first time a run needs it, or
// all are asked for at once and checked later (Programs::Later). Opaque
// quads are drawn without blending, which gives the same pixels for less work.
//
// Positions are engine screen pixels (origin bottom left); the viewport maps
// them onto the letterboxed view. Colours are straight alpha in, blended
// premultiplied (textures are premultiplied when loaded).

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.hpp"
#include "platform/window/rgba8.hpp"

namespace sc {

enum class QuadMode : uint8_t {
    Texture = 0,       // texture * colour, edges clamped (no bleed from the far side)
    TextureWrap = 1,   // texture * colour, repeating (tiled sprites, scrolled offsets)
    Glyph = 2,         // colour with the texture's red channel as coverage (text)
    Shape = 3,         // rounded rectangle or disc in the colour, no texture
    Outline = 4,       // the border of a rectangle, two output pixels wide
};

// TextureWrap axes kept inside the image (one tile across): set in `corner`.
inline constexpr float kClampU = 1.0f / 255, kClampV = 2.0f / 255;

struct QuadStyle {
    QuadMode mode = QuadMode::Texture;
    float corner = 0;  // corner radius as a fraction of the shorter half side (1 = disc or capsule);
                       // TextureWrap: kClampU / kClampV for the axes that do not repeat
    float soft = 0;    // width of a soft edge in engine pixels (0 = crisp)
    // Drawn without blending: the caller vouches that every pixel it covers
    // comes out solid (a solid texture's texels in a solid colour).
    bool opaque = false;
};

// Texture coordinates of the quad's left, right, bottom and top edges.
struct UvRect {
    float left = 0, right = 1, bottom = 1, top = 0;
};

class QuadBatch {
public:
    // When the programs are built: the one plain sprites draw with at once
    // (a driver that cannot build it says so in ok()), the others on first
    // use; or all of them asked for at once and checked later, on first use
    // or by check_programs(), so that the driver builds them while the
    // caller does other work (a browser builds them in another process).
    enum class Programs { Now, Later };
    // Needs a current GL ES 3.0 context; check ok().
    explicit QuadBatch(Programs programs = Programs::Now);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool ok() const { return vertex_shader_ != 0 && error_.empty(); }
    // Waits for the programs asked for and not yet checked; ok() after.
    bool check_programs();
    // The same one program at a time (a driver may build a program only
    // when asked whether it has): how many are left, and the next checked.
    int unchecked_programs() const;
    bool check_next_program();
    // Whether the driver has built every program asked for and not yet
    // checked, without waiting for it: only on a context with
    // KHR_parallel_shader_compile enabled.
    bool programs_built() const;
    const std::string& error() const { return error_; }

    // Starts a frame: the engine's screen size, and output pixels per engine pixel.
    void begin(int logical_w, int logical_h, float output_per_engine_px);
    // One quad centred at `c` with half axes `ax` (its local +x) and `ay`
    // (local +y), all in engine pixels. `texture` 0: the quad samples none.
    void add(GLuint texture, Vec2 c, Vec2 ax, Vec2 ay, const UvRect& uv, Rgba8 color, const QuadStyle& style);
    // A textured quad by its corners: bottom left, bottom right, top right,
    // top left (at uv's left/bottom, right/bottom, right/top, left/top).
    // Quads cut from one sprite that share corners share their edges
    // exactly, so no pixel between them is drawn twice or left out.
    void add_corners(GLuint texture, const Vec2 (&corner)[4], const UvRect& uv, Rgba8 color, const QuadStyle& style);
    // Uploads and draws everything added since begin().
    void flush();

    // A box in the batch's logical pixels (y up, as the viewport).
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The box around each quad that differs from the one kept in its place
    // in the order by the last keep_for_next (corners, texture coordinates,
    // colour, style, texture, blending), and around the kept one it
    // replaces; a quad only in one of the two frames counts as well. Where
    // quads came or went, the quads after them are paired with the kept ones
    // past them, so that only what came and went counts, except before
    // `fixed_before`: the places there are compared one for one (what is
    // kept of them is kept by place), and if anything came or went there,
    // every place is.
    struct Changed {
        Box box;
        uint32_t quad;   // its place in the order (in the kept frame's for one that went)
    };
    void changed_quads(std::vector<Changed>& changed, size_t fixed_before = 0) const;
    // Keeps this frame's quads for the next changed_quads.
    void keep_for_next();
    // Uploads everything added since begin() once and draws, for each box in
    // turn, the quads of [first, end) in the order that reach into it: what
    // the bound framebuffer shows inside each box is then as flush() would
    // leave it, given a scissor to the box and a cleared background
    // (`start_box`, called with the box's index before its quads are drawn)
    // or, from `first` on, what the quads before `first` left there.
    void flush_within(const std::vector<Box>& boxes, const std::function<void(size_t)>& start_box, size_t first = 0,
                      size_t end = SIZE_MAX);

    // Every run drawn with the program that draws both textured quads and
    // shapes, the picture the smaller programs must match exactly (tests).
    void use_one_program(bool on) { one_program_ = on; }

    size_t quad_count() const { return vertices_.size() / 4; }
    size_t draw_calls() const { return draw_calls_; }

private:
    struct Vertex {
        float x, y;
        float u, v;
        float lx, ly, hx, hy;   // position in the quad's own frame, and its half size
        Rgba8 color;
        uint8_t mode, corner, soft, pad;
    };
    // What a run holds, and so which program draws it.
    enum Kinds : uint8_t { kTextured = 1, kShapes = 2, kBoth = 3 };
    struct Run {
        GLuint texture;
        bool opaque;
        uint32_t first;
        uint32_t count;
        uint8_t kinds;
    };
    void open_run(GLuint texture, bool opaque, QuadMode mode);
    // Each quad's texture and blending, from the runs.
    void quad_keys(std::vector<uint64_t>& keys) const;
    std::vector<Vertex> kept_vertices_;
    std::vector<uint64_t> kept_keys_;
    mutable std::vector<uint64_t> keys_;
    void ensure_indices(size_t quads);

    // The vertices go to the next of a few buffers in turn, each written in
    // place and reallocated only to grow, so that a frame neither allocates
    // nor writes a buffer that the frame before may still be drawing from.
    struct Stream {
        GLuint vao = 0, vbo = 0;
        size_t bytes = 0;     // storage allocated
    };
    static constexpr size_t kStreams = 3;
    Stream streams_[kStreams];
    size_t next_stream_ = 0;
    void upload(Stream& s);
    // Blending, program and uniforms for drawing the batch.
    void set_state();
    // Binds each run's texture and blending and draws its indices
    // [first, first + count) of the bound element buffer.
    struct Draw {
        size_t run;
        size_t first, count;   // in indices
    };
    void draw_runs(const std::vector<Draw>& draws, size_t begin, size_t end, bool& blending);
    // Binds the program for a run of these kinds, made and given this
    // frame's uniforms on first use; false if it cannot be made.
    bool use_program(uint8_t kinds);
    // Asks the driver to build the program for these kinds, unchecked.
    void start_program(uint8_t kinds);
    // Checks a started program and reads its uniforms; false (error() says
    // why, the program is gone) when it did not build.
    bool finish_program(uint8_t kinds);
    // Readies the GL state for run `r`: blending as it needs (`blending`
    // tracks what is set), its program and its texture; false when its
    // program cannot be made.
    bool bind_run(const Run& r, bool& blending);
    struct Program {
        GLuint id = 0;
        GLuint fragment = 0;     // until checked
        bool checked = false;    // linked, uniforms read
        GLint u_screen = -1, u_px = -1, u_tex = -1;
        bool current_uniforms = false;
    };
    void start_program(Program& p, uint8_t kinds);
    Program programs_[3];   // by kinds - 1
    // flush_within's element buffers, in turn like the vertex streams.
    GLuint box_ibo_[kStreams] = {};
    size_t box_ibo_bytes_[kStreams] = {};
    std::vector<uint32_t> box_indices_;
    std::vector<Draw> box_draws_;
    std::vector<size_t> box_ends_;   // box_draws_ up to box_ends_[b] are box b's
    std::vector<Box> quad_boxes_;

    bool one_program_ = false;
    GLuint vertex_shader_ = 0;
    GLuint bound_program_ = 0;
    GLuint bound_texture_ = 0;   // in a flush: what its runs last bound
    GLuint ibo_ = 0;
    GLuint white_ = 0;
    size_t index_capacity_ = 0;   // in quads
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    float screen_w_ = 1, screen_h_ = 1, output_px_ = 1;
    size_t draw_calls_ = 0;
    std::string error_;
};

}  // namespace sc
