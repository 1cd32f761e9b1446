// pellwick: the game's executable.

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/runner.hpp"

// Parses before acting, so a bad option prints the error and usage on stderr and exits 2 even
// beside --help, which alone prints usage on stdout and exits 0.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pellwick: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    return app::Run(*parsed.options);
}
