// The floor the game's drawing is measured against: the least a frame of a
// 2D game can cost on the same GL driver. It opens a window of the game's
// size with an OpenGL ES 3.0 context made as the game makes its own, and
// draws one full-screen opaque textured quad a frame (a 1280x720 texture,
// linear filtering, no blending), paced to 60 frames a second like the game.
// It prints the same lines as `sitecrew --frames N`: when the first frame
// was presented, and the CPU time of the frames after it, per frame and over
// the whole run (all the process's threads, the GL driver's among them), so
// bench/window_measure.sh reads both programs alike.
//
// usage: floor_gl [--frames N]

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFramePeriod = 1.0 / 60;

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpu_seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
out vec2 v_uv;
void main() {
    v_uv = vec2(a_pos.x * 0.5 + 0.5, 0.5 - a_pos.y * 0.5);
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv); }
)";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "floor_gl: shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

std::string median_p99(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    char out[64];
    std::snprintf(out, sizeof out, "median %.3f ms, p99 %.3f ms", ms[ms.size() / 2],
                  ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames < 1) {
                std::fprintf(stderr, "floor_gl: bad frame count \"%s\"\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: floor_gl [--frames N]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_gl: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "floor_gl: cannot open a GL ES 3.0 window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_tex"), 0);

    // An opaque picture with some detail in it, so sampling is not all one texel.
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &pixels[(size_t(y) * kWidth + x) * 4];
            p[0] = (unsigned char)(x * 255 / kWidth);
            p[1] = (unsigned char)(y * 255 / kHeight);
            p[2] = (unsigned char)(((x / 32) ^ (y / 32)) & 1 ? 200 : 90);
            p[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pixels = {};

    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDisable(GL_BLEND);

    std::vector<double> work, thread_cpu, process_cpu;
    double run_thread = 0, run_process = 0, next = 0;
    for (long f = 0; f < frames; ++f) {
        double start = steady_seconds();
        double thread_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        double process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        int w = kWidth, h = kHeight;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFlush();   // as the game does: SDL's off-screen swap does not flush
        SDL_GL_SwapWindow(window);
        if (f == 0) {
            std::fprintf(stderr, "floor_gl: first frame presented at %.6f s (video %s, %s, %s)\n", steady_seconds(),
                         SDL_GetCurrentVideoDriver(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                         reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            run_thread = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
            run_process = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
        } else {
            work.push_back((steady_seconds() - start) * 1000);
            thread_cpu.push_back((cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start) * 1000);
            process_cpu.push_back((cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start) * 1000);
        }
        // The game's cap: frames one period apart on a fixed schedule.
        double now = steady_seconds();
        next = f == 0 || now - next > kFramePeriod ? now + kFramePeriod : next + kFramePeriod;
        if (f + 1 < frames && next > now) SDL_Delay(Uint32((next - now) * 1000 + 0.5));
    }
    if (!work.empty()) {
        glFinish();   // the driver's last frames count too
        std::fprintf(stderr,
                     "floor_gl: %zu frames after the first: work to present %s; main-thread CPU %s; process CPU %s\n",
                     work.size(), median_p99(work).c_str(), median_p99(thread_cpu).c_str(),
                     median_p99(process_cpu).c_str());
        double n = double(work.size());
        std::fprintf(stderr,
                     "floor_gl: whole run after the first frame: main-thread CPU %.3f ms a frame, "
                     "process CPU (all threads) %.3f ms a frame\n",
                     (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - run_thread) * 1000 / n,
                     (cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - run_process) * 1000 / n);
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
