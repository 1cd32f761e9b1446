// The settings-file reader on arbitrary bytes: it must never read out of
// bounds or allocate without limit, and whatever it accepts must survive our
// writer and reader unchanged, bit for bit.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/data_file_format.hpp"

namespace {

bool SameBits(const IODataFile& a, const IODataFile& b) {
    return std::bit_cast<std::uint32_t>(a.sensivity) == std::bit_cast<std::uint32_t>(b.sensivity) &&
           std::bit_cast<std::uint32_t>(a.music_volume) ==
               std::bit_cast<std::uint32_t>(b.music_volume) &&
           std::bit_cast<std::uint32_t>(a.sound_volume) ==
               std::bit_cast<std::uint32_t>(b.sound_volume) &&
           a.bs_arcade == b.bs_arcade && a.bs_time == b.bs_time &&
           std::bit_cast<std::uint32_t>(a.bs_distance) ==
               std::bit_cast<std::uint32_t>(b.bs_distance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DataFileDecodeResult decoded = DecodeDataFile(std::span(data, size));
    if (decoded.record.has_value() == !decoded.error.empty()) std::abort();
    if (decoded.error.find('\n') != std::string::npos) std::abort();  // one line
    if (!decoded.record) return 0;
    const auto bytes = EncodeDataFile(*decoded.record);
    if (bytes.size() != kDataFileSize) std::abort();
    const DataFileDecodeResult again = DecodeDataFile(bytes);
    if (!again.record || !SameBits(*again.record, *decoded.record)) std::abort();
    return 0;
}
