#pragma once
// What the windowed benchmarks share: the window size from the command line
// (`--window WxH`, 1280x720 by default, taken out of argv before the
// benchmark library reads it), the seconds each windowed case runs for, and
// one window with its GL renderer for the whole process. Making and dropping a window (and SDL's
// video subsystem) for every run of a benchmark function made runs fail now and then with "no
// window", and a failed repetition then aborted the library's statistics; one window for the
// process avoids both.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/device/log.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/window/window.hpp"

namespace benchwindow {

struct Size {
    int width = 1280, height = 720;
};

// The size the process's windows open at: what `--window` asked for.
inline Size& WindowSize() {
    static Size size;
    return size;
}

// The least time a windowed case measures for: 3 s, or PW_BENCH_MIN_TIME
// seconds (a smoke run asks for less). Read when the cases are registered,
// before main, so it comes from the environment and not the command line.
inline double MinSeconds() {
    const char* value = std::getenv("PW_BENCH_MIN_TIME");
    const double seconds = value ? std::atof(value) : 0.0;
    return seconds > 0.0 ? seconds : 3.0;
}

// Reads and removes "--window WxH" or "--window=WxH"; false on a bad value.
inline bool TakeWindowSize(int& argc, char** argv, Size& size) {
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        int used = 0;
        if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
            value = argv[i + 1];
            used = 2;
        } else if (std::strncmp(argv[i], "--window=", 9) == 0) {
            value = argv[i] + 9;
            used = 1;
        }
        if (!value) continue;
        if (std::sscanf(value, "%dx%d", &size.width, &size.height) != 2 || size.width < 16 ||
            size.height < 16) {
            std::fprintf(stderr, "--window needs WIDTHxHEIGHT, not '%s'\n", value);
            return false;
        }
        for (int j = i; j + used < argc; ++j)
            argv[j] = argv[j + used];
        argc -= used;
        --i;
    }
    return true;
}

struct Display {
    std::unique_ptr<pw::Window> window;
    std::unique_ptr<pw::GlRenderer> renderer;
    std::string error;
};

// The process's window and renderer, made on first use at `size`.
inline Display& Shared(Size size = WindowSize()) {
    static Display display = [size] {
        Display d;
        pw::Log::SetStderrEnabled(false);
        d.window =
            pw::Window::Create({size.width, size.height, false, "Pellwick bench", ""}, &d.error);
        if (d.window) {
            // Benchmarks measure the frame, not the display's refresh.
            d.window->SetVsync(false);
            d.renderer = pw::GlRenderer::Create();
            if (!d.renderer) d.error = "no OpenGL 3.3 renderer";
        }
        return d;
    }();
    return display;
}

}  // namespace benchwindow
