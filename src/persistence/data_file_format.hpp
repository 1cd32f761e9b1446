#pragma once
// The bytes of the settings save file (gameData.dat): one IODataFile as the
// .NET binary serialization stream (MS-NRBF) of an object of class
// "IO+DataFile" from library "Assembly-CSharp".
//
// EncodeDataFile always writes the same 166-byte layout. DecodeDataFile parses
// the stream record by record, so it also reads files that another .NET
// writer produced for the same object (full assembly display name, other
// object and library ids, members in another order, longer length prefixes),
// and refuses anything else with a one-line reason instead of guessing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/data_file.hpp"

// Size of every file EncodeDataFile writes.
inline constexpr std::size_t kDataFileSize = 166;

// The settings file as bytes: always exactly kDataFileSize bytes.
std::vector<std::uint8_t> EncodeDataFile(const IODataFile& record);

struct DataFileDecodeResult {
    std::optional<IODataFile> record;  // set on success
    std::string error;                 // one English line on failure, empty on success
};

// Reads a whole file. Never reads out of bounds and never allocates more than a
// small bounded amount whatever the bytes say. Non-finite floats are returned
// as stored; judging them is up to the caller.
DataFileDecodeResult DecodeDataFile(std::span<const std::uint8_t> bytes);
