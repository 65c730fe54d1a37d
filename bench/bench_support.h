// Pieces several benchmark programs share: a fixture layout read from tests/data, and a
// small hidden GL window with its context for the benchmarks that render.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The repository's root (written by the build into a generated source of the build folder).
std::filesystem::path BenchRepoRoot();

// The bytes of tests/data/flb/layouts/<name>.flb (empty when it cannot be read).
inline std::vector<uint8_t> ReadBenchLayout(const char* name) {
    const std::filesystem::path path = BenchRepoRoot() / "tests/data/flb/layouts" / (std::string(name) + ".flb");
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hidden 480 x 320 window with a compatibility context, current while it lives. Without
// a display the benchmark is skipped with the reason.
class BenchGlWindow {
public:
    BenchGlWindow(const char* title, benchmark::State& state) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no video");
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow(title, 0, 0, 480, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (context_ == nullptr) state.SkipWithError("no GL context");
    }
    ~BenchGlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    BenchGlWindow(const BenchGlWindow&) = delete;
    BenchGlWindow& operator=(const BenchGlWindow&) = delete;
    bool Ready() const { return context_ != nullptr; }
    SDL_Window* Window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
