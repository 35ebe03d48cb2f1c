/*
 * Gathers a frame's quads as four vertices apiece, grouped in draw order into runs, and draws them
 * through OpenGL ES with programs built on demand or ahead of time. A frame goes begin(), then the
 * adds, then flush() or flush_within(), both of which leave the batch in place until the next
 * begin(). Both draws take the next vertex stream, upload the whole batch to it and let bind_run()
 * switch blending, program and texture between runs. Comparing with the previous frame rests on
 * keep_for_next(), which copies the vertices and run keys that changed_quads() later pairs with
 * the new ones. A failed shader leaves its message in error_, which turns ok() false and makes
 * later draws do nothing.
 */
#include "platform/window/quad_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace sc {

namespace {

// Positions run from 0 to u_screen and land on -1 to 1. The style bytes arrive as plain numbers,
// so corner is divided by 255 and soft by 4 here. For a plain sprite on a texture 64 texels wide,
// half a texel is 0.5 / 64 = 0.0078, and u is held between 0.0078 and 0.9922. A repeating quad
// reuses its corner byte as two bits: 1 holds u, 2 holds v, 3 holds both.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_style;
uniform vec2 u_screen;
uniform sampler2D u_tex;
out vec2 v_uv;
out vec4 v_local;
out vec4 v_color;
out float v_corner;
out float v_soft;
flat out int v_mode;
flat out vec4 v_uv_range;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    v_mode = int(a_style.x + 0.5);
    v_corner = a_style.y / 255.0;
    v_soft = a_style.z / 4.0;
    // The texture coordinates a textured quad may sample, low corner then
    // high: half a texel in from the edges along the axes it keeps inside
    // its image (every edge of a plain sprite, the axes of a repeating one
    // that show a single tile), so that filtering never blends in the far
    // side; unbounded along the others. Worked out once a quad, here, rather
    // than for every pixel.
    vec2 texel = 0.5 / vec2(textureSize(u_tex, 0));
    int keep = v_mode == 0 ? 3 : (v_mode == 1 ? int(v_corner * 255.0 + 0.5) : 0);
    const float kFar = 1.0e30;
    v_uv_range = vec4(-kFar, -kFar, kFar, kFar);
    if ((keep & 1) != 0) v_uv_range.xz = vec2(texel.x, 1.0 - texel.x);
    if ((keep & 2) != 0) v_uv_range.yw = vec2(texel.y, 1.0 - texel.y);
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fragment shaders: the head every one shares, then the colour of a
// shape and that of a textured quad, each alone or both behind a branch on
// the quad's mode. Each path is the same code in every shader it is in, so
// a quad comes out the same whichever program draws it.
const char* kFragmentHead = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex;
uniform float u_px;
in vec2 v_uv;
in vec4 v_local;
in vec4 v_color;
in float v_corner;
in float v_soft;
flat in int v_mode;
flat in vec4 v_uv_range;
out vec4 o_color;
float rounded_box(vec2 p, vec2 half_size, float r) {
    vec2 q = abs(p) - half_size + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
vec4 shape_color(vec4 c) {
    vec2 half_size = v_local.zw;
    float r = v_corner * min(half_size.x, half_size.y);
    float d = rounded_box(v_local.xy, half_size, r);
    float cover;
    if (v_mode == 3) {
        cover = v_soft > 0.0 ? smoothstep(0.0, v_soft, -d) : clamp(0.5 - d * u_px, 0.0, 1.0);
    } else {
        float w = 2.0 / u_px;
        cover = clamp(0.5 - (abs(d + 0.5 * w) - 0.5 * w) * u_px, 0.0, 1.0);
    }
    return c * cover;
}
// One texture read for every textured mode: a software rasteriser
// generates the sampling code once per read in the shader. Kept to the
// range the vertex shader gave (clamping to an unbounded side changes nothing).
vec4 textured_color(vec4 c) {
    vec4 t = texture(u_tex, clamp(v_uv, v_uv_range.xy, v_uv_range.zw));
    return (v_mode == 2 ? vec4(t.r) : t) * c;
}
)";

// The main of each program, by kinds - 1: textured only, shapes only, both.
const char* kFragmentMain[3] = {
    R"(void main() {
    o_color = textured_color(vec4(v_color.rgb * v_color.a, v_color.a));
}
)",
    R"(void main() {
    o_color = shape_color(vec4(v_color.rgb * v_color.a, v_color.a));
}
)",
    R"(void main() {
    vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
    if (v_mode >= 3) {
        o_color = shape_color(c);
        return;
    }
    o_color = textured_color(c);
}
)",
};

// Whether shader `s` compiled; the driver's message in `error` when not.
bool compiled(GLuint s, std::string* error) {
    GLint ok = 0;
    // Asking for the status can make the driver finish the compile first, so compile() comes here
    // only when told to check.
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string("shader: ") + log;
    return false;
}

// A compiled shader; with `check`, 0 and the driver's message in `error`
// when it does not compile (without, the program's link says so).
GLuint compile(GLenum type, const char* const* src, GLsizei parts, std::string* error, bool check = true) {
    GLuint s = glCreateShader(type);
    // The parts are joined in order as if they were one string; the null lengths mean that each
    // part ends at its terminator.
    glShaderSource(s, parts, src, nullptr);
    glCompileShader(s);
    if (check && !compiled(s, error)) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

QuadBatch::QuadBatch(Programs programs) {
    const bool later = programs == Programs::Later;
    // A zero here keeps ok() false, and the early returns leave the remaining GL names at 0, which
    // the destructor skips.
    vertex_shader_ = compile(GL_VERTEX_SHADER, &kVertexShader, 1, &error_, !later);
    if (!vertex_shader_) return;
    if (later) {
        // Every program asked for now and checked on first use or by
        // check_programs(): the driver builds them while the caller goes on.
        for (uint8_t kinds = kTextured; kinds <= kBoth; ++kinds) start_program(kinds);
    } else {
        // The program that draws both (the very first frame's), made now so
        // that a driver that cannot build it says so at once.
        if (!use_program(kBoth)) return;
        // use_program() has left its program bound with the default 1 by 1 screen. Both are
        // undone: the program here, the uniforms when set_state() marks them stale before the
        // first draw.
        glUseProgram(0);
        bound_program_ = 0;
    }

    glGenBuffers(1, &ibo_);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    GLsizei stride = sizeof(Vertex);
    for (Stream& st : streams_) {
        glGenVertexArrays(1, &st.vao);
        glGenBuffers(1, &st.vbo);
        glBindVertexArray(st.vao);
        glBindBuffer(GL_ARRAY_BUFFER, st.vbo);
        // The element buffer binding is stored in the vertex array, so it must be made while
        // st.vao is bound. One index buffer serves the streams because its contents depend only on
        // a quad's place.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
        glEnableVertexAttribArray(3);
        // Normalised, so a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
        glEnableVertexAttribArray(4);
        // Not normalised, unlike the colour: mode 3 must arrive as 3.0 for the shader to round it
        // back to an integer. The four bytes read are mode, corner, soft and pad.
        glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(Vertex, mode)));
    }
    glBindVertexArray(0);

    // Bound for runs that have no texture of their own, since the vertex shader asks for the size
    // of u_tex whatever the mode.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with one level alone the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Needs the context current. A fragment shader is still held here only if its program was started
// and never checked.
QuadBatch::~QuadBatch() {
    if (white_) glDeleteTextures(1, &white_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    for (GLuint b : box_ibo_)
        if (b) glDeleteBuffers(1, &b);
    for (Stream& st : streams_) {
        if (st.vbo) glDeleteBuffers(1, &st.vbo);
        if (st.vao) glDeleteVertexArrays(1, &st.vao);
    }
    for (Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        if (p.fragment) glDeleteShader(p.fragment);
    }
    if (vertex_shader_) glDeleteShader(vertex_shader_);
}

// Queries no status, so a shader that fails to compile is still attached and shows up as a failed
// link in finish_program(). The fragment shader's name is kept until then so that its log can be
// read.
void QuadBatch::start_program(uint8_t kinds) {
    Program& p = programs_[kinds - 1];
    const char* parts[2] = {kFragmentHead, kFragmentMain[kinds - 1]};
    p.fragment = compile(GL_FRAGMENT_SHADER, parts, 2, &error_, false);
    p.id = glCreateProgram();
    glAttachShader(p.id, vertex_shader_);
    glAttachShader(p.id, p.fragment);
    glLinkProgram(p.id);
}

// Reading the link status waits for the driver if it is still building. Success is remembered in
// `checked`; failure clears the id, so the program drops out of unchecked_programs().
bool QuadBatch::finish_program(uint8_t kinds) {
    Program& p = programs_[kinds - 1];
    if (p.checked) return true;
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    // Unlinked: a shader that did not compile says why, else the link does.
    if (!linked && error_.empty() && compiled(vertex_shader_, &error_) && compiled(p.fragment, &error_)) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        // The prefix keeps error_ non-empty even when the driver gives no log, and ok() depends on
        // that.
        error_ = std::string("shader link: ") + log;
    }
    // The fragment shader belongs to this one program and goes whether or not it linked. The
    // vertex shader stays, as the other programs link against it.
    glDetachShader(p.id, p.fragment);
    glDeleteShader(p.fragment);
    p.fragment = 0;
    if (!linked) {
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    p.checked = true;
    p.u_screen = glGetUniformLocation(p.id, "u_screen");
    p.u_px = glGetUniformLocation(p.id, "u_px");
    p.u_tex = glGetUniformLocation(p.id, "u_tex");
    return true;
}

// Programs not yet started have id 0 and are passed over rather than built. The first failure ends
// the loop, leaving later ones unchecked.
bool QuadBatch::check_programs() {
    for (uint8_t kinds = kTextured; kinds <= kBoth; ++kinds)
        if (programs_[kinds - 1].id && !finish_program(kinds)) return false;
    return ok();
}

int QuadBatch::unchecked_programs() const {
    int n = 0;
    for (const Program& p : programs_) n += p.id && !p.checked ? 1 : 0;
    return n;
}

// Takes the lowest unchecked kind. A failed program loses its id, so the count from
// unchecked_programs() falls with each call either way.
bool QuadBatch::check_next_program() {
    for (uint8_t kinds = kTextured; kinds <= kBoth; ++kinds)
        if (programs_[kinds - 1].id && !programs_[kinds - 1].checked) return finish_program(kinds) && ok();
    return ok();
}

bool QuadBatch::programs_built() const {
    constexpr GLenum kCompletionStatus = 0x91B1;   // GL_COMPLETION_STATUS_KHR
    for (const Program& p : programs_) {
        if (!p.id || p.checked) continue;
        // Starts as true so that a query which writes nothing counts as built, rather than leaving
        // a caller waiting for good. True means that building has ended, not that it succeeded.
        GLint done = GL_TRUE;
        glGetProgramiv(p.id, kCompletionStatus, &done);
        if (!done) return false;
    }
    return true;
}

// Makes, checks, binds and feeds the program in that order, as glUniform calls act on the bound
// program. Must run after set_state() in a draw, which resets what is known to be bound.
bool QuadBatch::use_program(uint8_t kinds) {
    Program& p = programs_[kinds - 1];
    if (!p.checked) {
        // Once any shader has failed, no further program is started or checked; those already
        // checked can still be bound.
        if (!error_.empty()) return false;
        if (!p.id) start_program(kinds);
        if (!finish_program(kinds)) return false;
    }
    if (bound_program_ != p.id) {
        glUseProgram(p.id);
        bound_program_ = p.id;
    }
    if (!p.current_uniforms) {
        glUniform2f(p.u_screen, screen_w_, screen_h_);
        // The shader sizes its edges by this: an outline is 2 / u_px engine pixels wide, so at 2
        // output pixels per engine pixel it is 1 engine pixel, and a crisp shape edge fades over
        // one output pixel.
        glUniform1f(p.u_px, output_px_);
        // The location is -1 when linking dropped the sampler as unused.
        if (p.u_tex >= 0) glUniform1i(p.u_tex, 0);
        p.current_uniforms = true;
    }
    return true;
}

// The sizes are held to at least 1 because the vertex shader divides by them, and a scale of zero
// or less becomes 1 because the fragment shader divides by it. The kept frame is left alone, so
// changed_quads() can still compare with it.
void QuadBatch::begin(int logical_w, int logical_h, float output_per_engine_px) {
    vertices_.clear();
    runs_.clear();
    draw_calls_ = 0;
    screen_w_ = float(std::max(logical_w, 1));
    screen_h_ = float(std::max(logical_h, 1));
    output_px_ = output_per_engine_px > 0 ? output_per_engine_px : 1.0f;
}

void QuadBatch::add(GLuint texture, Vec2 c, Vec2 ax, Vec2 ay, const UvRect& uv, Rgba8 color, const QuadStyle& style) {
    // An invisible quad must be dropped before open_run(), which counts it; counting it without
    // adding four vertices would shift the places of the quads after it.
    if (color.a == 0) return;
    open_run(texture, style.opaque, style.mode);

    // The half sizes are the lengths of the axes, so local coordinates stay upright and unscaled
    // however the quad is turned, and the shader can measure corner radii and soft edges in engine
    // pixels.
    float hx = std::sqrt(ax.x * ax.x + ax.y * ax.y);
    float hy = std::sqrt(ay.x * ay.x + ay.y * ay.y);
    auto mode = uint8_t(style.mode);
    auto corner = Rgba8::unit_byte(style.corner);
    // Kept in quarter pixels: 1.5 is stored as 6 and the shader divides by 4 again. The byte tops
    // out at 255, a soft edge of 63.75 pixels.
    auto soft = uint8_t(std::clamp(std::lround(style.soft * 4.0f), 0L, 255L));
    // With c = (100, 50), ax = (10, 0) and ay = (0, 5), the signs (-1, -1) give the corner (90,
    // 45) and (1, 1) gives (110, 55).
    auto vertex = [&](float sx, float sy, float u, float v) {
        vertices_.push_back({c.x + sx * ax.x + sy * ay.x, c.y + sx * ax.y + sy * ay.y, u, v, sx * hx, sy * hy, hx, hy,
                             color, mode, corner, soft, 0});
    };
    // Bottom left, bottom right, top right, top left: the order around the quad that the index
    // pattern 0 1 2, 0 2 3 relies on.
    vertex(-1, -1, uv.left, uv.bottom);
    vertex(1, -1, uv.right, uv.bottom);
    vertex(1, 1, uv.right, uv.top);
    vertex(-1, 1, uv.left, uv.top);
}

// Call once per quad, before its vertices are pushed, since the vertex count gives the quad's
// place. For blended quads with textures 5, 0, 5, 7, the first three share a run with texture 5
// and the 7 opens a new one. A change of `opaque` also opens one.
void QuadBatch::open_run(GLuint texture, bool opaque, QuadMode mode) {
    auto quad = uint32_t(vertices_.size() / 4);
    if (runs_.empty() || runs_.back().opaque != opaque ||
        (texture != 0 && runs_.back().texture != 0 && runs_.back().texture != texture)) {
        runs_.push_back({texture, opaque, quad, 0, 0});
    } else if (texture != 0) {
        // A run begun by quads without a texture adopts the first real texture that joins it.
        runs_.back().texture = texture;
    }
    ++runs_.back().count;
    // The kinds are bits, so a run with both a sprite and a shape ends up as 1 | 2 = 3, which is
    // kBoth.
    runs_.back().kinds |= mode >= QuadMode::Shape ? kShapes : kTextured;
}

void QuadBatch::add_corners(GLuint texture, const Vec2 (&p)[4], const UvRect& uv, Rgba8 color, const QuadStyle& style) {
    if (color.a == 0) return;
    open_run(texture, style.opaque, style.mode);
    // The quad's own frame only shapes and outlines read; textured modes ignore it.
    auto mode = uint8_t(style.mode);
    // Still passed on, because a repeating quad carries its held axes in this byte.
    auto corner = Rgba8::unit_byte(style.corner);
    auto vertex = [&](Vec2 q, float u, float v) {
        vertices_.push_back({q.x, q.y, u, v, 0, 0, 1, 1, color, mode, corner, 0, 0});
    };
    vertex(p[0], uv.left, uv.bottom);
    vertex(p[1], uv.right, uv.bottom);
    vertex(p[2], uv.right, uv.top);
    vertex(p[3], uv.left, uv.top);
}

// Call with the target vertex array bound, as this binds ibo_ into it. Capacity starts at 1024
// quads and doubles, so 3000 quads give 4096. Growing refills the same buffer name, so the other
// vertex arrays that refer to it stay valid.
void QuadBatch::ensure_indices(size_t quads) {
    if (quads <= index_capacity_) return;
    size_t cap = std::max<size_t>(1024, index_capacity_);
    while (cap < quads) cap *= 2;
    std::vector<uint32_t> idx(cap * 6);
    for (size_t q = 0; q < cap; ++q) {
        // Quad 2 starts at vertex 8 and gets the triangles 8 9 10 and 8 10 11.
        auto b = uint32_t(q * 4);
        uint32_t* i = &idx[q * 6];
        i[0] = b; i[1] = b + 1; i[2] = b + 2;
        i[3] = b; i[4] = b + 2; i[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    index_capacity_ = cap;
}

// The key is the run's texture shifted up one bit, with `opaque` in the lowest: texture 5 drawn
// opaque gives 11. A quad that samples nothing takes the texture of its run, so its key changes if
// that run's texture does.
void QuadBatch::quad_keys(std::vector<uint64_t>& keys) const {
    keys.assign(vertices_.size() / 4, 0);
    for (const Run& r : runs_)
        for (uint32_t q = r.first; q < r.first + r.count && q < keys.size(); ++q)
            keys[q] = uint64_t(r.texture) << 1 | uint64_t(r.opaque);
}

namespace {

// Reads four consecutive vertices and takes their extremes, so a turned quad gets its upright
// bounding box. The type is a template parameter because Vertex is private to the batch and cannot
// be named here.
template <class V>
QuadBatch::Box box_of(const V* v) {
    QuadBatch::Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int k = 1; k < 4; ++k) {
        b.x0 = std::min(b.x0, v[k].x);
        b.y0 = std::min(b.y0, v[k].y);
        b.x1 = std::max(b.x1, v[k].x);
        b.y1 = std::max(b.y1, v[k].y);
    }
    return b;
}

// Touching edges count: a quad ending at x = 10 reaches a box starting at 10.
bool reaches(const QuadBatch::Box& q, const QuadBatch::Box& b) {
    return q.x0 <= b.x1 && b.x0 <= q.x1 && q.y0 <= b.y1 && b.y0 <= q.y1;
}

}  // namespace

// Walks both frames with one index each, q in this frame and k in the kept one. With A B C D kept
// and A C D now, A pairs; at C against B the next pair (D, C) differs too, and one place ahead C
// meets C followed by D and D, so B alone is reported as gone.
void QuadBatch::changed_quads(std::vector<Changed>& boxes, size_t fixed_before) const {
    boxes.clear();
    quad_keys(keys_);
    const size_t n = keys_.size(), m = kept_keys_.size();
    // Compares raw bytes, so 0.0 and -0.0 count as different. Both add methods write pad as 0,
    // which keeps the unused byte from telling like quads apart.
    auto same = [&](size_t q, size_t k) {
        return keys_[q] == kept_keys_[k] &&
               std::memcmp(&vertices_[q * 4], &kept_vertices_[k * 4], 4 * sizeof(Vertex)) == 0;
    };
    auto came = [&](size_t q) { boxes.push_back({box_of(&vertices_[q * 4]), uint32_t(q)}); };
    auto went = [&](size_t k) { boxes.push_back({box_of(&kept_vertices_[k * 4]), uint32_t(k)}); };
    // Quads that came or went shift the places of every quad after them:
    // the rest are paired with the kept ones again past them, looking a few
    // places ahead (two pairs in a row alike, or the end), so that a spark
    // born or gone does not count all that is drawn after it as changed.
    // Pairs keep their order, so a pixel that no quad that came, went or
    // changed reaches shows the same quads in the same order as before.
    constexpr size_t kLookAhead = 16;
    size_t q = 0, k = 0;
    while (q < n && k < m) {
        if (same(q, k)) {
            ++q, ++k;
            continue;
        }
        size_t came_here = 0, went_here = 0;
        // When the very next pair is alike, this quad simply changed in its place, and the search
        // ahead is skipped.
        if (!(q + 1 < n && k + 1 < m && same(q + 1, k + 1))) {
            auto then_alike = [&](size_t a, size_t b) { return a >= n || b >= m || same(a, b); };
            // The nearest match wins; at equal distance, quads gone are tried before quads come.
            for (size_t d = 1; d <= kLookAhead && !came_here && !went_here; ++d) {
                if (k + d < m && same(q, k + d) && then_alike(q + 1, k + d + 1)) went_here = d;
                else if (q + d < n && same(q + d, k) && then_alike(q + d + 1, k + 1)) came_here = d;
            }
        }
        // Nothing lines up within reach, so the two are reported as one replacing the other and
        // both indices move on by one.
        if (!came_here && !went_here) {
            came(q++);
            went(k++);
            continue;
        }
        if (std::min(q, k) < fixed_before) {
            // The places before this one are kept by place: each compared
            // with the kept one in its place, as are all after it.
            boxes.clear();
            // Runs to the longer frame: with 5 quads now and 3 kept, places 3 and 4 are reported
            // as come, with no counterpart.
            for (size_t p = 0; p < std::max(n, m); ++p) {
                if (p < n && p < m && same(p, p)) continue;
                if (p < n) came(p);
                if (p < m) went(p);
            }
            return;
        }
        // At most one of the two counts is above zero, and afterwards q and k stand on the
        // matching pair just found.
        for (size_t d = 0; d < came_here; ++d) came(q++);
        for (size_t d = 0; d < went_here; ++d) went(k++);
    }
    while (q < n) came(q++);
    while (k < m) went(k++);
}

// Call before the next begin(), which clears both the vertices and the runs the keys are made
// from. The vertices are copied, so the frame can still be drawn afterwards.
void QuadBatch::keep_for_next() {
    kept_vertices_ = vertices_;
    quad_keys(kept_keys_);
}

// Storage starts at 64 KiB and doubles until the batch fits, so 100000 bytes get 131072. The
// buffer name stays the same, so the attribute pointers recorded in the vertex array still hold.
void QuadBatch::upload(Stream& st) {
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, st.vbo);
    if (bytes > st.bytes) {
        size_t cap = std::max<size_t>(64 * 1024, st.bytes);
        while (cap < bytes) cap *= 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cap), nullptr, GL_DYNAMIC_DRAW);
        st.bytes = cap;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
}

void QuadBatch::set_state() {
    // Each program is given this frame's uniforms when a run first uses it.
    for (Program& p : programs_) p.current_uniforms = false;
    // Other code may have bound a program since the last draw, so forgetting ours forces the first
    // run to bind its own.
    bound_program_ = 0;
    bound_texture_ = 0;   // textures may have been bound since (loads)
    glActiveTexture(GL_TEXTURE0);
    // The draws that follow start with `blending` set to true and rely on this to make it so.
    glEnable(GL_BLEND);
    // Matches the fragment shaders' premultiplied output: white at alpha 0.5 adds 0.5 to half of
    // what is already there.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void QuadBatch::flush() {
    if (!ok() || vertices_.empty()) return;
    set_state();
    Stream& st = streams_[next_stream_];
    next_stream_ = (next_stream_ + 1) % kStreams;
    glBindVertexArray(st.vao);
    // The vertex array must be bound first, as it holds this binding. It may still hold the box
    // indices of an earlier flush_within() on the same stream.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    ensure_indices(quad_count());
    upload(st);
    bool blending = true;
    for (const Run& r : runs_) {
        // A program that cannot be made ends the frame's drawing here; error_ then makes ok()
        // false for the next one.
        if (!bind_run(r, blending)) break;
        // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(r.first) * 6 * sizeof(uint32_t)));
        ++draw_calls_;
    }
    // Leaves blending on, as set_state() had it, when the last run was opaque.
    if (!blending) glEnable(GL_BLEND);
    glBindVertexArray(0);
}

bool QuadBatch::bind_run(const Run& r, bool& blending) {
    // Equal means the state is the wrong way round: an opaque run with blending on, or a blended
    // run with it off.
    if (r.opaque == blending) {
        blending = !r.opaque;
        if (blending) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
    }
    if (!use_program(one_program_ ? uint8_t(kBoth) : r.kinds)) return false;
    const GLuint texture = r.texture ? r.texture : white_;
    if (texture != bound_texture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound_texture_ = texture;
    }
    return true;
}

// Draws the entries [begin, end) of `draws` from whichever element buffer is bound. `blending`
// carries over from one call to the next, so a box starts with the state the previous box left.
void QuadBatch::draw_runs(const std::vector<Draw>& draws, size_t begin, size_t end, bool& blending) {
    for (size_t i = begin; i < end; ++i) {
        const Draw& d = draws[i];
        const Run& r = runs_[d.run];
        if (!bind_run(r, blending)) break;
        glDrawElements(GL_TRIANGLES, GLsizei(d.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(d.first * sizeof(uint32_t)));
        ++draw_calls_;
    }
}

void QuadBatch::flush_within(const std::vector<Box>& boxes, const std::function<void(size_t)>& start_box,
                             size_t first_quad, size_t end_quad) {
    // With nothing to draw, start_box still runs for each box, so that whatever it does to prepare
    // the box, such as clearing it, is not skipped.
    if (!ok() || vertices_.empty()) {
        for (size_t b = 0; b < boxes.size(); ++b) start_box(b);
        return;
    }
    // Each box's quads, run by run; a run with none in the box is left out,
    // and the runs on either side of it join when they draw alike.
    const size_t n = std::min(quad_count(), end_quad);
    // Entries before first_quad may be left from an earlier call; the loops below start at
    // first_quad and do not read them.
    quad_boxes_.resize(n);
    for (size_t q = first_quad; q < n; ++q) quad_boxes_[q] = box_of(&vertices_[q * 4]);
    box_indices_.clear();
    box_draws_.clear();
    box_ends_.clear();
    for (const Box& box : boxes) {
        const size_t box_first = box_draws_.size();
        for (size_t ri = 0; ri < runs_.size(); ++ri) {
            const Run& r = runs_[ri];
            const size_t first = box_indices_.size();
            // Cuts the run down to the quads within [first_quad, n). A quad reaching several boxes
            // is listed once for each of them.
            for (uint32_t q = uint32_t(std::max<size_t>(r.first, first_quad)); q < r.first + r.count && q < n; ++q) {
                if (!reaches(quad_boxes_[q], box)) continue;
                // Vertex numbers count from the start of the batch, so the whole batch is uploaded
                // even when few quads are drawn.
                const uint32_t v = q * 4;
                box_indices_.insert(box_indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
            }
            const size_t count = box_indices_.size() - first;
            if (count == 0) continue;
            if (box_draws_.size() > box_first) {
                Draw& last = box_draws_.back();
                const Run& lr = runs_[last.run];
                if (lr.opaque == r.opaque && lr.texture == r.texture && last.first + last.count == first) {
                    last.count += count;
                    continue;
                }
            }
            box_draws_.push_back({ri, first, count});
        }
        // Recorded for a box with no draws too: ends of 2, 2, 5 give box 0 the draws 0 and 1, box
        // 1 none, and box 2 the draws 2 to 4.
        box_ends_.push_back(box_draws_.size());
    }

    set_state();
    const size_t s = next_stream_;
    Stream& st = streams_[s];
    next_stream_ = (next_stream_ + 1) % kStreams;
    glBindVertexArray(st.vao);
    upload(st);
    if (!box_ibo_[s]) glGenBuffers(1, &box_ibo_[s]);
    // Replaces ibo_ in this stream's vertex array, which is why flush() binds its own index buffer
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, box_ibo_[s]);
    const size_t bytes = box_indices_.size() * sizeof(uint32_t);
    if (bytes > box_ibo_bytes_[s]) {
        size_t cap = std::max<size_t>(16 * 1024, box_ibo_bytes_[s]);
        while (cap < bytes) cap *= 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cap), nullptr, GL_DYNAMIC_DRAW);
        box_ibo_bytes_[s] = cap;
    }
    if (bytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(bytes), box_indices_.data());
    bool blending = true;
    for (size_t b = 0; b < boxes.size(); ++b) {
        // Runs between draws, so it must leave the vertex array, program, texture and blending as
        // they are: the batch tracks these itself and would not notice a change.
        start_box(b);
        draw_runs(box_draws_, b ? box_ends_[b - 1] : 0, box_ends_[b], blending);
    }
    if (!blending) glEnable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace sc
