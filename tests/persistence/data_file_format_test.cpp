/*
 * Checks the encoder and decoder of the settings record against a fixed stream of 166 bytes and
 * against streams assembled by a small writer of its own. The writer is first shown to give the
 * same fixed bytes, which lets the later tests trust it: they adjust a StreamLayout, build the
 * bytes and decode them. Accepted variations must all give the same record, and refused ones must
 * fail for the expected reason. The last tests cut, alter and randomly damage whole streams.
 * Records are compared by bit pattern where NaN or negative zero may occur.
 */
#include "persistence/data_file_format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file the game writes for a default IODataFile, byte by byte.
constexpr std::array<std::uint8_t, kDataFileSize> kDefaultStream{
    // SerializedStreamHeader: root id 1, header id -1, version 1.0.
    0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00,
    // BinaryLibrary 2 "Assembly-CSharp".
    0x0C, 0x02, 0x00, 0x00, 0x00, 0x0F, 'A', 's', 's', 'e', 'm', 'b', 'l', 'y', '-', 'C', 'S', 'h',
    'a', 'r', 'p',
    // ClassWithMembersAndTypes: object 1, "IO+DataFile", 6 members.
    0x05, 0x01, 0x00, 0x00, 0x00, 0x0B, 'I', 'O', '+', 'D', 'a', 't', 'a', 'F', 'i', 'l', 'e', 0x06,
    0x00, 0x00, 0x00,
    // Member names.
    0x09, 's', 'e', 'n', 's', 'i', 'v', 'i', 't', 'y',                 //
    0x0C, 'm', 'u', 's', 'i', 'c', '_', 'v', 'o', 'l', 'u', 'm', 'e',  //
    0x0C, 's', 'o', 'u', 'n', 'd', '_', 'v', 'o', 'l', 'u', 'm', 'e',  //
    0x09, 'b', 's', '_', 'a', 'r', 'c', 'a', 'd', 'e',                 //
    0x07, 'b', 's', '_', 't', 'i', 'm', 'e',                           //
    0x0B, 'b', 's', '_', 'd', 'i', 's', 't', 'a', 'n', 'c', 'e',       //
    // Binary types (all Primitive), then primitive types (Single x3, Int32 x2, Single).
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x0B, 0x0B, 0x08, 0x08, 0x0B,
    // Library id 2.
    0x02, 0x00, 0x00, 0x00,
    // Values: 2.5f, 0.3f, 1.0f, 0, 0, 0.0f.
    0x00, 0x00, 0x20, 0x40, 0x9A, 0x99, 0x99, 0x3E, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // MessageEnd.
    0x0B};

// Header 17 bytes, library record 21, class record up to the member count 21, names 66, type bytes
// 12 and library id 4 make 141. Six values of four bytes then end at 165, where the closing byte
// stands. Changing a name in the fixed stream moves both offsets.
constexpr std::size_t kValuesOffset = 141;
constexpr std::size_t kMessageEndOffset = 165;

// Gives a fresh vector that a test can overwrite, lengthen or cut without touching the constant.
Bytes DefaultStream() {
    return Bytes(kDefaultStream.begin(), kDefaultStream.end());
}

// Every field's bit pattern, so records compare exactly (NaN, -0.0f included).
std::array<std::uint32_t, 6> FieldBits(const IODataFile& r) {
    // The order is that of the members in the stream; MembersOf relies on it when it pairs names
    // with bits by index.
    return {
        std::bit_cast<std::uint32_t>(r.sensivity),    std::bit_cast<std::uint32_t>(r.music_volume),
        std::bit_cast<std::uint32_t>(r.sound_volume), std::bit_cast<std::uint32_t>(r.bs_arcade),
        std::bit_cast<std::uint32_t>(r.bs_time),      std::bit_cast<std::uint32_t>(r.bs_distance)};
}

// A record whose six values all differ, so a value landing in the wrong member shows.
constexpr IODataFile kDistinctRecord{3.25f, 0.75f, 0.125f, 17, -42, 123.5f};

// ---- A hand-written stream builder, for what other writers and corrupt files produce ----

constexpr std::uint8_t kSingle = 11;
constexpr std::uint8_t kInt32 = 8;

// One member as the builder writes it. The value is held as raw bits, so floats and integers take
// the same path and a declared type can be made to disagree with the value.
struct Member {
    std::string name;
    std::uint8_t primitive_type;
    std::uint32_t bits;
    std::uint8_t binary_type = 0;  // 0 = Primitive
};

// The index of a member here is what the cases below use: 0 is sensivity, 3 is bs_arcade, 4 is
// bs_time and 5 is bs_distance.
std::vector<Member> MembersOf(const IODataFile& r) {
    const auto bits = FieldBits(r);
    return {{"sensivity", kSingle, bits[0]},    {"music_volume", kSingle, bits[1]},
            {"sound_volume", kSingle, bits[2]}, {"bs_arcade", kInt32, bits[3]},
            {"bs_time", kInt32, bits[4]},       {"bs_distance", kSingle, bits[5]}};
}

// Describes a stream before it is written. Left alone, it has the layout the game writes but holds
// kDistinctRecord; a test changes only the fields it is about. The fields are not checked against
// each other, so ids, types and counts can be made to contradict one another.
struct StreamLayout {
    std::int32_t root_id = 1;
    std::int32_t library_id = 2;
    std::string library_name = "Assembly-CSharp";
    std::int32_t object_id = 1;
    std::string class_name = "IO+DataFile";
    std::vector<Member> members = MembersOf(kDistinctRecord);
    std::int32_t class_library_id = 2;
    std::size_t prefix_bytes = 1;  // fewest 7-bit groups for every string length
    bool message_end = true;
    int other_libraries = 0;  // BinaryLibrary records of other assemblies before the game's
};

// Writes the lowest byte first. Going through the unsigned type makes the shifts plain bit moves
// for negative numbers too: -2 gives FE FF FF FF.
void PutInt32(Bytes& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// The length in at least `prefix_bytes` 7-bit groups, more if it needs them.
void PutString(Bytes& out, const std::string& text, std::size_t prefix_bytes) {
    // Counts the 7-bit groups the length needs, at least one even for an empty string. A length of
    // 15 needs one and a length of 128 needs two.
    std::size_t groups = 1;
    while ((text.size() >> (7 * groups)) != 0)
        ++groups;
    // Extra groups carry zero bits and leave the length as it was: 15 in two groups is 8F 00
    // instead of 0F.
    groups = std::max(groups, prefix_bytes);
    for (std::size_t i = 0; i < groups; ++i) {
        const auto group = static_cast<std::uint8_t>((text.size() >> (7 * i)) & 0x7F);
        // The high bit says that another group follows, so it is set on all groups but the last;
        // 128 is written as 80 01.
        out.push_back(i + 1 < groups ? (group | 0x80) : group);
    }
    out.insert(out.end(), text.begin(), text.end());
}

// Writes the records in the order the decoder reads them: header, libraries, class, values, end.
// The steps must keep this order, since nothing in the stream says where a part begins. No check
// is made here, so a contradictory layout still gives bytes for the rejection tests.
Bytes Build(const StreamLayout& stream) {
    Bytes out{0x00};
    PutInt32(out, stream.root_id);
    PutInt32(out, -1);
    PutInt32(out, 1);
    PutInt32(out, 0);
    // Ids from 100 upward keep these libraries apart from the game's own id, which is 2 or 3 in
    // the layouts used here.
    for (int i = 0; i < stream.other_libraries; ++i) {
        out.push_back(0x0C);
        PutInt32(out, 100 + i);
        PutString(out, "System.Other" + std::to_string(i), stream.prefix_bytes);
    }
    out.push_back(0x0C);
    PutInt32(out, stream.library_id);
    PutString(out, stream.library_name, stream.prefix_bytes);
    out.push_back(0x05);
    PutInt32(out, stream.object_id);
    PutString(out, stream.class_name, stream.prefix_bytes);
    PutInt32(out, static_cast<std::int32_t>(stream.members.size()));
    // Names, binary types, primitive types and values are each written as a full column over all
    // members, not member by member, hence the separate loops.
    for (const Member& m : stream.members)
        PutString(out, m.name, stream.prefix_bytes);
    for (const Member& m : stream.members)
        out.push_back(m.binary_type);
    for (const Member& m : stream.members) {
        // Only a member marked as primitive has a byte in this column, so for any other kind the
        // column is shorter than the list of members.
        if (m.binary_type == 0) out.push_back(m.primitive_type);
    }
    PutInt32(out, stream.class_library_id);
    for (const Member& m : stream.members)
        PutInt32(out, static_cast<std::int32_t>(m.bits));
    if (stream.message_end) out.push_back(0x0B);
    return out;
}

// Overwrites four bytes in place and so keeps the length and all later offsets. The bytes come in
// by value, leaving the caller's stream as it was; offset + 4 must not pass the end.
Bytes WithInt32At(Bytes bytes, std::size_t offset, std::int32_t value) {
    Bytes encoded;
    PutInt32(encoded, value);
    std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

Bytes WithByteAt(Bytes bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

// Replaces `erase` bytes at `offset` with `insert`.
Bytes Spliced(Bytes bytes, std::size_t offset, std::size_t erase, const Bytes& insert) {
    // The position is worked out again for the insertion, because erasing invalidates this
    // iterator. With an erase of 0 the call only inserts.
    const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(erase));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), insert.begin(), insert.end());
    return bytes;
}

// ---- Encoding ----

TEST(DataFileEncode, DefaultRecordGivesTheFixedBytes) {
    const Bytes encoded = EncodeDataFile(IODataFile{});
    EXPECT_EQ(encoded, DefaultStream());
    // The builder the decoding tests rely on writes the same layout.
    StreamLayout stream;
    // The layout starts out with kDistinctRecord, so the default values have to be put in before
    // it can match the fixed bytes.
    stream.members = MembersOf(IODataFile{});
    EXPECT_EQ(Build(stream), DefaultStream());
}

// One member's setter, the offset where its value starts and the four bytes expected there. The
// bytes are spelled out by hand, so they do not depend on the encoder under test.
struct PlacementCase {
    const char* name;
    void (*set)(IODataFile&);
    std::size_t offset;
    std::array<std::uint8_t, 4> bytes;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages in place
// of a dump of the struct's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name << " at byte " << c.offset;
}

class DataFileEncodePlacement : public testing::TestWithParam<PlacementCase> {};

// Each member lands in its own four bytes, little-endian, and nowhere else.
TEST_P(DataFileEncodePlacement, ValueLandsAtItsOffset) {
    const PlacementCase& c = GetParam();
    IODataFile record;
    c.set(record);
    // Only four bytes of the default stream are replaced and then the whole stream is compared, so
    // a value that also spilled into a neighbour would fail.
    Bytes expected = DefaultStream();
    std::copy(c.bytes.begin(), c.bytes.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
    EXPECT_EQ(EncodeDataFile(record), expected);
}

// The offsets go up in fours from 141 to 161. BestTime uses four different bytes, so a wrong byte
// order shows, and BestArcade checks a negative integer. The last argument turns each case's name
// into the test's suffix, so the names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Members, DataFileEncodePlacement,
    testing::Values(PlacementCase{"Sensitivity",
                                  [](IODataFile& r) { r.sensivity = 4.0f; },
                                  141,
                                  {0x00, 0x00, 0x80, 0x40}},
                    PlacementCase{"MusicVolume",
                                  [](IODataFile& r) { r.music_volume = 1.0f; },
                                  145,
                                  {0x00, 0x00, 0x80, 0x3F}},
                    PlacementCase{"SoundVolume",
                                  [](IODataFile& r) { r.sound_volume = 0.5f; },
                                  149,
                                  {0x00, 0x00, 0x00, 0x3F}},
                    PlacementCase{"BestArcade",
                                  [](IODataFile& r) { r.bs_arcade = -2; },
                                  153,
                                  {0xFE, 0xFF, 0xFF, 0xFF}},
                    PlacementCase{"BestTime",
                                  [](IODataFile& r) { r.bs_time = 0x01020304; },
                                  157,
                                  {0x04, 0x03, 0x02, 0x01}},
                    PlacementCase{"BestDistance",
                                  [](IODataFile& r) { r.bs_distance = -1.0f; },
                                  161,
                                  {0x00, 0x00, 0x80, 0xBF}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// ---- Decoding what the game writes ----

TEST(DataFileDecode, FixedBytesGiveTheDefaultRecord) {
    const DataFileDecodeResult result = DecodeDataFile(kDefaultStream);
    ASSERT_TRUE(result.record) << result.error;
    EXPECT_EQ(*result.record, IODataFile{});
    EXPECT_EQ(result.error, "");
}

// Encoding then decoding keeps every bit, non-finite floats and -0.0f included.
TEST(DataFileDecode, RoundTripIsExact) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The first record has a negative zero and 1e-45f, which is stored as the smallest positive
    // float. The second holds the extremes of both types, and the third holds NaN with either sign
    // and both infinities.
    const IODataFile records[] = {
        {0.1f, -0.0f, 1e-45f, -7, 86399, -1234.5678f},
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
         std::numeric_limits<float>::min(), std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int32_t>::max(), 0.3f},
        {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, -1, 1,
         -std::numeric_limits<float>::quiet_NaN()},
    };
    for (const IODataFile& record : records) {
        const Bytes encoded = EncodeDataFile(record);
        ASSERT_EQ(encoded.size(), kDataFileSize);
        const DataFileDecodeResult result = DecodeDataFile(encoded);
        ASSERT_TRUE(result.record) << result.error;
        // Comparing the floats themselves would not do: NaN is unequal even to itself, and -0.0f
        // equals 0.0f.
        EXPECT_EQ(FieldBits(*result.record), FieldBits(record));
    }
}

// ---- Decoding what other writers produce ----

struct AcceptCase {
    // A change to the layout that must not alter the values read. Since it is a plain function
    // pointer, the lambdas used here cannot capture anything.
    const char* name;
    void (*adjust)(StreamLayout&);
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFileDecodeAccepts : public testing::TestWithParam<AcceptCase> {};

// Each variation starts from the same distinct values, so a single expected record serves all
// cases, and a value read into the wrong member fails the comparison.
TEST_P(DataFileDecodeAccepts, ReadsTheValues) {
    StreamLayout stream;
    GetParam().adjust(stream);
    const DataFileDecodeResult result = DecodeDataFile(Build(stream));
    ASSERT_TRUE(result.record) << result.error;
    EXPECT_EQ(*result.record, kDistinctRecord);
}

// The name with its version, culture and key token after the first comma; only the part before
// that comma has to match.
void FullDisplayName(StreamLayout& s) {
    s.library_name = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}
// The numbers themselves are free. What counts is that the root id equals the class's object id
// and that the class's library id is one the stream defines.
void OtherIds(StreamLayout& s) {
    s.root_id = s.object_id = 7;
    s.library_id = s.class_library_id = 3;
}
// The order becomes bs_time, sensivity, bs_distance, bs_arcade, sound_volume, music_volume. Type
// bytes and values move along with the names, so a decoder that went by position would put values
// in the wrong members.
void ShuffledMembers(StreamLayout& s) {
    const std::vector<Member> m = s.members;
    s.members = {m[4], m[0], m[5], m[3], m[2], m[1]};
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DataFileDecodeAccepts,
    testing::Values(AcceptCase{"AsThisGameWritesIt", [](StreamLayout&) {}},
                    AcceptCase{"FullDisplayName", FullDisplayName},
                    AcceptCase{"OtherIds", OtherIds},
                    AcceptCase{"ShuffledMembers", ShuffledMembers},
                    AcceptCase{"TwoByteLengths", [](StreamLayout& s) { s.prefix_bytes = 2; }},
                    AcceptCase{"FiveByteLengths", [](StreamLayout& s) { s.prefix_bytes = 5; }},
                    // Lengths of 128 and more need a second 7-bit group that is not zero.
                    AcceptCase{"LongDisplayName",
                               [](StreamLayout& s) {
                                   // The fixed part has 34 characters, so the length is 334, which
                                   // is written as CE 02: 78 plus 2 times 128.
                                   s.library_name =
                                       "Assembly-CSharp, Version=0.0.0.0, " + std::string(300, 'k');
                               }},
                    AcceptCase{"DisplayNameOf128Bytes",
                               [](StreamLayout& s) {
                                   // 128 is the smallest length that needs two groups, and its low
                                   // group is zero apart from the high bit.
                                   s.library_name = "Assembly-CSharp,";
                                   s.library_name.resize(128, 'k');
                               }},
                    AcceptCase{"SixteenLibraries", [](StreamLayout& s) { s.other_libraries = 15; }},
                    AcceptCase{"AllTogether",
                               [](StreamLayout& s) {
                                   FullDisplayName(s);
                                   OtherIds(s);
                                   ShuffledMembers(s);
                                   s.prefix_bytes = 2;
                               }}),
    [](const testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.name); });

// A stream in another writer's style, used by the truncation and mutation loops.
Bytes ForeignStream() {
    // These are the variations of the AllTogether case, which shows that the undamaged stream
    // decodes.
    StreamLayout stream;
    FullDisplayName(stream);
    OtherIds(stream);
    ShuffledMembers(stream);
    stream.prefix_bytes = 2;
    return Build(stream);
}

// ---- Rejections ----

struct RejectCase {
    // Bytes that must be refused, made by a function so that each case builds its own copy.
    const char* name;
    Bytes (*make)();
    const char* reason;  // a word the error must contain, so the intended check fired
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name << ", refused for " << c.reason;
}

class DataFileDecodeRejects : public testing::TestWithParam<RejectCase> {};

// Looking for the reason matters: damaged bytes could be refused by some other check, and the case
// would then pass without testing its own. The error must also stay on one line.
TEST_P(DataFileDecodeRejects, GivesNoRecordAndOneLineReason) {
    const RejectCase& c = GetParam();
    const DataFileDecodeResult result = DecodeDataFile(c.make());
    EXPECT_FALSE(result.record);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
}

// Builds a stream from an adjusted layout. Unlike a patch at a fixed offset, this keeps lengths
// and counts in step with the change, so only the intended fault remains.
Bytes WithSpec(void (*adjust)(StreamLayout&)) {
    StreamLayout stream;
    adjust(stream);
    return Build(stream);
}

// The patched offsets belong to the fixed stream: 17 starts the library record, 38 the class
// record, 43 is the length of the class name and 55 the member count. Limits are tested on both
// sides where possible: fifteen extra libraries are accepted above and sixteen are refused here.
INSTANTIATE_TEST_SUITE_P(
    Streams, DataFileDecodeRejects,
    testing::Values(
        RejectCase{"Empty", [] { return Bytes{}; }, "empty"},
        RejectCase{"TrailingByte",
                   [] {
                       // The stream is complete before the extra byte, so the decoder must also
                       // check that nothing follows the end record.
                       Bytes b = DefaultStream();
                       b.push_back(0x00);
                       return b;
                   },
                   "trailing"},
        RejectCase{"NoMessageEnd",
                   [] { return WithSpec([](StreamLayout& s) { s.message_end = false; }); },
                   "MessageEnd"},
        RejectCase{"OtherRecordInsteadOfMessageEnd",
                   [] { return WithByteAt(DefaultStream(), kMessageEndOffset, 0x0A); },
                   "expected MessageEnd"},
        RejectCase{"StartsWithLibrary", [] { return WithByteAt(DefaultStream(), 0, 0x0C); },
                   "expected SerializedStreamHeader"},
        RejectCase{"UnsupportedClassRecord", [] { return WithByteAt(DefaultStream(), 38, 0x04); },
                   "record type 0x04"},
        RejectCase{"UnknownRecordType", [] { return WithByteAt(DefaultStream(), 17, 0x63); },
                   "record type 0x63"},
        RejectCase{"HeaderIdNotMinusOne", [] { return WithInt32At(DefaultStream(), 5, 0); },
                   "header id"},
        RejectCase{"MinorVersionOne", [] { return WithInt32At(DefaultStream(), 13, 1); },
                   "version"},
        RejectCase{"RootIdNamesNoClass",
                   [] { return WithSpec([](StreamLayout& s) { s.root_id = 2; }); }, "root id"},
        RejectCase{"RootIdZero",
                   [] { return WithSpec([](StreamLayout& s) { s.root_id = s.object_id = 0; }); },
                   "root id 0"},
        RejectCase{"RootIdNegative",
                   [] { return WithSpec([](StreamLayout& s) { s.root_id = s.object_id = -4; }); },
                   "root id -4"},
        RejectCase{"SeventeenLibraries",
                   [] { return WithSpec([](StreamLayout& s) { s.other_libraries = 16; }); },
                   "more than 16 BinaryLibrary"},
        RejectCase{"UndefinedLibraryId",
                   [] { return WithSpec([](StreamLayout& s) { s.class_library_id = 3; }); },
                   "library id 3"},
        RejectCase{"LibraryIdDefinedTwice",
                   [] {
                       // Bytes 17 to 37 are the whole library record. Its copy goes in right after
                       // it, so id 2 is defined a second time by a record that is valid in itself.
                       const Bytes b = DefaultStream();
                       return Spliced(b, 38, 0, Bytes(b.begin() + 17, b.begin() + 38));
                   },
                   "defined twice"},
        RejectCase{"WrongClassName",
                   [] { return WithSpec([](StreamLayout& s) { s.class_name = "IO+DataFiles"; }); },
                   "class name"},
        RejectCase{"WrongLibrary",
                   [] {
                       // The name starts with the expected text, so a check of the beginning alone
                       // would accept it; the part before the comma has to match in full.
                       return WithSpec([](StreamLayout& s) {
                           s.library_name = "Assembly-CSharp-firstpass, Version=0.0.0.0";
                       });
                   },
                   "is not 'Assembly-CSharp'"},
        RejectCase{"HugeMemberCount",
                   [] {
                       // The count has to be refused before it is used for a loop or an
                       // allocation, as the stream holds only six members.
                       return WithInt32At(DefaultStream(), 55,
                                          std::numeric_limits<std::int32_t>::max());
                   },
                   "member count"},
        RejectCase{"NegativeMemberCount", [] { return WithInt32At(DefaultStream(), 55, -1); },
                   "member count"},
        RejectCase{"HugeStringLength",
                   [] {
                       // The five groups give 2147483647, the largest signed 32-bit number. The
                       // error must name the limit, not the end of the data.
                       return Spliced(DefaultStream(), 43, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07});
                   },
                   "limit"},
        RejectCase{"OverLimitStringThatFits",
                   [] { return WithSpec([](StreamLayout& s) { s.class_name.assign(1025, 'x'); }); },
                   "limit"},
        // 11 plus 2^32: a reader summing in 32 bits would see a plain 11.
        RejectCase{"LengthPastThirtyTwoBits",
                   [] {
                       return Spliced(DefaultStream(), 43, 1, {0x8B, 0x80, 0x80, 0x80, 0x10});
                   },
                   "limit"},
        RejectCase{"SixByteLengthPrefix",
                   [] {
                       // The groups still add up to 11, the true length of the name. It is refused
                       // only because the prefix runs to a sixth byte.
                       return Spliced(DefaultStream(), 43, 1, {0x8B, 0x80, 0x80, 0x80, 0x80, 0x00});
                   },
                   "longer than 5"},
        RejectCase{"StringLengthPastTheEnd",
                   [] {
                       // A6 01 is 38 plus 128, so 166 characters: within the limit on strings but
                       // more than the stream has left.
                       return Spliced(DefaultStream(), 43, 1, {0xA6, 0x01});
                   },
                   "truncated"},
        RejectCase{
            "Int32ForAFloat",
            [] { return WithSpec([](StreamLayout& s) { s.members[0].primitive_type = kInt32; }); },
            "primitive type"},
        RejectCase{
            "SingleForAnInt",
            [] { return WithSpec([](StreamLayout& s) { s.members[4].primitive_type = kSingle; }); },
            "primitive type"},
        RejectCase{"StringMember",
                   [] { return WithSpec([](StreamLayout& s) { s.members[3].binary_type = 1; }); },
                   "binary type"},
        RejectCase{"DuplicateMember",
                   [] { return WithSpec([](StreamLayout& s) { s.members[5] = s.members[0]; }); },
                   "duplicate"},
        RejectCase{
            "UnknownMember",
            [] { return WithSpec([](StreamLayout& s) { s.members[0].name = "sensitivity"; }); },
            "unknown member"},
        RejectCase{"MissingMember",
                   [] { return WithSpec([](StreamLayout& s) { s.members.pop_back(); }); },
                   "missing member 'bs_distance'"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

// Every proper prefix of a valid stream is refused as cut short.
TEST(DataFileDecode, RejectsEveryTruncation) {
    // The second stream adds two-byte lengths, so some of the cuts fall between the two bytes of a
    // length.
    for (const Bytes& full : {DefaultStream(), ForeignStream()}) {
        for (std::size_t length = 0; length < full.size(); ++length) {
            const DataFileDecodeResult result = DecodeDataFile(std::span(full).first(length));
            EXPECT_FALSE(result.record) << "length " << length;
            // No bytes at all is reported differently from a stream that stops too early, so
            // length 0 has its own word.
            const char* reason = length == 0 ? "empty" : "truncated";
            EXPECT_NE(result.error.find(reason), std::string::npos)
                << "length " << length << ": " << result.error;
        }
    }
}

// Every single-byte change: a change inside the values still decodes (to exactly
// those bytes), a change anywhere else breaks the structure and is refused.
TEST(DataFileDecode, EverySingleByteChangeIsDecodedOrRefused) {
    const Bytes original = DefaultStream();
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
        for (int value = 0; value < 256; ++value) {
            // The unchanged byte is skipped: it would give the valid stream, which decodes at any
            // offset.
            if (value == original[offset]) continue;
            const Bytes mutated = WithByteAt(original, offset, static_cast<std::uint8_t>(value));
            const DataFileDecodeResult result = DecodeDataFile(mutated);
            if (offset >= kValuesOffset && offset < kMessageEndOffset) {
                ASSERT_TRUE(result.record) << "offset " << offset << ": " << result.error;
                // Encoding the result again must give the changed bytes exactly. This works
                // because the stream already has the encoder's own layout, and it shows that NaN
                // patterns are not altered on the way.
                EXPECT_EQ(EncodeDataFile(*result.record), mutated);
            } else {
                // This covers ids as well: changing the root id alone, for example, leaves it
                // naming no class in the stream.
                ASSERT_FALSE(result.record) << "offset " << offset << " value " << value;
                ASSERT_FALSE(result.error.empty()) << "offset " << offset << " value " << value;
            }
        }
    }
}

// Random multi-byte damage to both stream styles: never a crash (run under the
// sanitizers), and always exactly one of a record or an error.
TEST(DataFileDecode, RandomDamageIsDecodedOrRefused) {
    // The fixed seed makes the generator give the same numbers on every run, so a failing round
    // can be repeated with the same standard library. The distribution's results may differ
    // between libraries.
    std::mt19937 random(20240611u);
    for (const Bytes& original : {DefaultStream(), ForeignStream()}) {
        std::uniform_int_distribution<std::size_t> offset(0, original.size() - 1);
        for (int round = 0; round < 3000; ++round) {
            Bytes mutated = original;
            // One to four bytes are overwritten. Positions may repeat and a new value may equal
            // the old one, so a round can leave the stream valid.
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
                mutated[offset(random)] = static_cast<std::uint8_t>(random());
            // Every third round also cuts the stream to a random shorter length, which may be
            // zero, so damage and truncation occur together.
            if (round % 3 == 0) mutated.resize(offset(random));
            const DataFileDecodeResult result = DecodeDataFile(mutated);
            // Both sides are yes or no, and they must differ: a record together with an error
            // fails, and so does neither of the two.
            EXPECT_NE(result.record.has_value(), !result.error.empty()) << "round " << round;
        }
    }
}

}  // namespace
