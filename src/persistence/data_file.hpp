#pragma once
// The record that travels through the settings save file: the six values of
// `IO`, in this order and with these types. A plain record with no behaviour;
// `IO::DataFile` names it.

#include <cstdint>

struct IODataFile {
    float sensivity = 2.5f;
    float music_volume = 0.3f;
    float sound_volume = 1.0f;
    std::int32_t bs_arcade = 0;
    std::int32_t bs_time = 0;
    float bs_distance = 0.0f;

    bool operator==(const IODataFile&) const = default;
};
