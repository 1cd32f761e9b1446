// The command-line parser on arbitrary arguments (the input split at NUL
// bytes): no crash, and a refused command line always says why.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const app::ParseResult result = app::ParseOptions(args);
    if (!result.options && result.error.empty()) std::abort();
    if (result.options) {
        const app::Options& o = *result.options;
        if (o.frames && *o.frames < 0) std::abort();
        if (o.fixedDt && !(*o.fixedDt > 0.0 && *o.fixedDt <= 1.0)) std::abort();
        if (o.windowWidth < 160 || o.windowHeight < 120) std::abort();
    }
    return 0;
}
