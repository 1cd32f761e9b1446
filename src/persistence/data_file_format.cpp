/*
 * Turns an IODataFile record into a .NET binary serialization stream and back. Encoding writes one
 * fixed sequence through Writer: header, library, class with its members, end mark. Decoding walks
 * the same sequence through Reader, strict about names, types and trailing bytes but free about
 * member order and ids. kMembers drives both directions, so the layout is stated once. In
 * decoding, each step returns false at the first fault and Reader keeps the message, which
 * DecodeDataFile hands back instead of a record.
 */
#include "persistence/data_file_format.hpp"

#include <array>
#include <bit>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace {

// Record types of the stream; only the four that make up this file are read.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0x00,
    kClassWithMembersAndTypes = 0x05,
    kMessageEnd = 0x0B,
    kBinaryLibrary = 0x0C,
};

// Member type tags: every member of IODataFile is a primitive of one of two kinds.
constexpr std::uint8_t kBinaryTypePrimitive = 0;
// These tags also index the table in DescribePrimitiveType, where entry 8 is Int32 and entry 11 is
// Single.
constexpr std::uint8_t kPrimitiveInt32 = 8;
constexpr std::uint8_t kPrimitiveSingle = 11;

// The writer puts down this bare name, while the reader also takes a full display name that begins
// with it.
constexpr std::string_view kLibraryName = "Assembly-CSharp";
// The plus sign is how .NET names a nested class. The reader compares the whole name exactly.
constexpr std::string_view kClassName = "IO+DataFile";

// Ids the game writes; the reader accepts any consistent positive ids.
constexpr std::int32_t kWrittenObjectId = 1;
// The class record repeats this id after its type tags, which ties the class to its library.
constexpr std::int32_t kWrittenLibraryId = 2;

// The header id and both version numbers must match exactly, or ReadHeader refuses the stream.
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Bounds that keep a corrupt file from making the reader allocate or loop much.
constexpr std::size_t kMaxStringLength = 1024;
// Five groups of 7 bits make 35, enough for any 32-bit length.
constexpr std::size_t kMaxLengthPrefixBytes = 5;
// ReadLibrary compares a new id with all earlier ones, so this also bounds that search.
constexpr std::size_t kMaxLibraries = 16;

// The members in the order the game writes them. The field's type decides the
// member's primitive type, so name, type and storage cannot drift apart.
using MemberField = std::variant<float IODataFile::*, std::int32_t IODataFile::*>;

// One entry ties the name in the file to the place in the record.
struct MemberLayout {
    std::string_view name;
    MemberField field;
};

// The order matters to the writer alone, as the reader finds members by name. Adding or renaming
// an entry changes the format: files written before would fail with a missing or unknown member.
constexpr std::array<MemberLayout, 6> kMembers{{
    {"sensivity", &IODataFile::sensivity},
    {"music_volume", &IODataFile::music_volume},
    {"sound_volume", &IODataFile::sound_volume},
    {"bs_arcade", &IODataFile::bs_arcade},
    {"bs_time", &IODataFile::bs_time},
    {"bs_distance", &IODataFile::bs_distance},
}};

// Whatever is not a float is reported as Int32, so a third alternative in MemberField would need a
// branch of its own here.
std::uint8_t PrimitiveTypeOf(const MemberLayout& member) {
    return std::holds_alternative<float IODataFile::*>(member.field) ? kPrimitiveSingle
                                                                     : kPrimitiveInt32;
}

// Both member types are four bytes wide, so one 32-bit path serves them: 1.0f travels as
// 0x3F800000. A wider type would not compile in the cast.
std::uint32_t MemberBits(const IODataFile& record, const MemberLayout& member) {
    return std::visit([&](auto field) { return std::bit_cast<std::uint32_t>(record.*field); },
                      member.field);
}

// The inverse of MemberBits. Every bit pattern is accepted, so a float can come out as NaN or
// infinity, and a caller that needs a range has to check it.
void SetMemberBits(IODataFile& record, const MemberLayout& member, std::uint32_t bits) {
    std::visit(
        [&](auto field) {
            using Value = std::remove_reference_t<decltype(record.*field)>;
            // The expression record.*field has a reference type, which bit_cast cannot return,
            // hence the stripped Value.
            record.*field = std::bit_cast<Value>(bits);
        },
        member.field);
}

// ---- Writing ----

class Writer {
  public:
    Writer() { bytes_.reserve(kDataFileSize); }

    void Byte(std::uint8_t value) { bytes_.push_back(value); }

    // Shifting puts the low byte first whatever the host's byte order: 6 becomes 06 00 00 00.
    void Bits(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

    // The unsigned cast keeps the two's complement bits, so the header id -1 becomes FF FF FF FF.
    void Int32(std::int32_t value) { Bits(static_cast<std::uint32_t>(value)); }

    // Length as 7-bit groups, low group first, then the bytes.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The high bit marks that another group follows. A length of 300 becomes AC 02, and the
        // names in this file are all short enough for one byte.
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Hands the buffer over without a copy and leaves the writer without its bytes, so it comes
    // last.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// ---- Reading ----

std::string HexByte(std::uint8_t value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Two digits are always given, so 11 reads 0x0B.
    return std::string{'0', 'x', kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string DescribeRecordType(std::uint8_t type) {
    // The position is the record type's value. The blank entries hold the places of 18 to 20, and
    // without them MethodCall would no longer be 21.
    static constexpr std::array<std::string_view, 23> kNames{
        "SerializedStreamHeader",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
        "",
        "",
        "",
        "MethodCall",
        "MethodReturn",
    };
    // A value past the table and a blank entry both end up as unknown: 0x12 gives "record type
    // 0x12 (unknown)".
    const std::string_view name = type < kNames.size() ? kNames[type] : std::string_view{};
    return "record type " + HexByte(type) + " (" + std::string(name.empty() ? "unknown" : name) +
           ")";
}

std::string DescribeBinaryType(std::uint8_t type) {
    static constexpr std::array<std::string_view, 8> kNames{
        "Primitive", "String",      "Object",      "SystemClass",
        "Class",     "ObjectArray", "StringArray", "PrimitiveArray",
    };
    return std::to_string(type) + " (" +
           std::string(type < kNames.size() ? kNames[type] : "unknown") + ")";
}

std::string DescribePrimitiveType(std::uint8_t type) {
    // As above, blanks hold the places of unnamed values so that the later names keep their index.
    static constexpr std::array<std::string_view, 19> kNames{
        "",       "Boolean", "Byte",   "Char",  "",       "Decimal",  "Double",
        "Int16",  "Int32",   "Int64",  "SByte", "Single", "TimeSpan", "DateTime",
        "UInt16", "UInt32",  "UInt64", "Null",  "String",
    };
    const std::string_view name = type < kNames.size() ? kNames[type] : std::string_view{};
    return std::to_string(type) + " (" + std::string(name.empty() ? "unknown" : name) + ")";
}

// A name from the file, quoted for an error line: control and non-ASCII bytes
// escaped so the message stays one printable line, and cut short if long.
std::string Quote(std::string_view text) {
    // This counts bytes of the input. An escaped byte takes four characters, so the quoted text
    // can be longer.
    constexpr std::size_t kShown = 80;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        // Backslash and quote are escaped too, so an escape in the message cannot be confused with
        // the same characters in the name.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            quoted += static_cast<char>(c);
        } else {
            // HexByte gives 0x0A for a line feed; dropping its first two characters leaves \x0A.
            quoted += "\\x" + HexByte(c).substr(2);
        }
    }
    if (text.size() > kShown) quoted += "...";
    return quoted + "'";
}

// The assembly's simple name is the display name up to its first comma.
bool IsGameLibrary(std::string_view display_name) {
    return display_name.substr(0, display_name.find(',')) == kLibraryName;
}

// Bounds-checked little-endian reads. A failed read records why and returns
// false; callers stop at the first false, so the error is the first fault.
class Reader {
  public:
    // The reader only views the bytes, so their owner must outlive it.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    // The offset moves only after Need has agreed, so it never passes the end and this subtraction
    // cannot wrap.
    std::size_t remaining() const { return bytes_.size() - offset_; }
    const std::string& error() const { return error_; }

    // The constant false lets a caller record the reason and leave in one return statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool Byte(std::uint8_t& out, std::string_view what) {
        // On failure neither the output nor the offset changes.
        if (!Need(1, what)) return false;
        out = bytes_[offset_++];
        return true;
    }

    bool Bits(std::uint32_t& out, std::string_view what) {
        if (!Need(4, what)) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            // The widening cast comes before the shift, because a byte promoted to int could be
            // shifted into the sign bit.
            out |= static_cast<std::uint32_t>(bytes_[offset_++]) << (8 * i);
        }
        return true;
    }

    bool Int32(std::int32_t& out, std::string_view what) {
        std::uint32_t bits = 0;
        if (!Bits(bits, what)) return false;
        out = static_cast<std::int32_t>(bits);
        return true;
    }

    // A length-prefixed string. The length is checked against the limit and
    // against the bytes left before anything is allocated.
    bool String(std::string& out, std::string_view what) {
        const std::size_t start = offset_;
        // 64 bits are needed because the fifth group is shifted by 28 and can reach bit 34.
        std::uint64_t length = 0;
        for (std::size_t i = 0;; ++i) {
            // The test comes before the read, so five bytes that all announce another one fail
            // without touching a sixth.
            if (i == kMaxLengthPrefixBytes) {
                return Fail("length prefix of " + std::string(what) + " at offset " +
                            std::to_string(start) + " is longer than " +
                            std::to_string(kMaxLengthPrefixBytes) + " bytes");
            }
            std::uint8_t group = 0;
            if (!Byte(group, std::string(what) + " length")) return false;
            // AC 02 gives 0x2C plus 2 times 128, which is 300.
            length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) break;
        }
        if (length > kMaxStringLength) {
            return Fail(std::string(what) + " at offset " + std::to_string(start) +
                        " declares length " + std::to_string(length) + ", over the limit of " +
                        std::to_string(kMaxStringLength) + " bytes");
        }
        // The limit has been checked by now, so narrowing the length loses nothing.
        const auto size = static_cast<std::size_t>(length);
        if (!Need(size, what)) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), size);
        offset_ += size;
        return true;
    }

  private:
    bool Need(std::size_t count, std::string_view what) {
        // Comparing with what is left avoids adding count to the offset, a sum that could
        // overflow.
        if (remaining() >= count) return true;
        return Fail("truncated stream at offset " + std::to_string(offset_) + " (reading " +
                    std::string(what) + ": " + std::to_string(count) + " byte(s) needed, " +
                    std::to_string(remaining()) + " left)");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string error_;
};

// ReadStream collects these, and ReadClass looks up its library among them by id.
struct Library {
    std::int32_t id;
    std::string name;
};

// On success root_id holds the object that ReadClass must find; on failure its value means
// nothing.
bool ReadHeader(Reader& in, std::int32_t& root_id) {
    std::uint8_t type = 0;
    if (!in.Byte(type, "record type")) return false;
    if (type != kSerializedStreamHeader) {
        return in.Fail("expected SerializedStreamHeader at offset 0, found " +
                       DescribeRecordType(type));
    }
    std::int32_t header_id = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    // The order of the reads is the order in the stream, and the chain stops at the first one that
    // fails.
    if (!in.Int32(root_id, "root id") || !in.Int32(header_id, "header id") ||
        !in.Int32(major, "major version") || !in.Int32(minor, "minor version")) {
        return false;
    }
    if (header_id != kHeaderId) {
        return in.Fail("header id " + std::to_string(header_id) + ", expected " +
                       std::to_string(kHeaderId));
    }
    if (major != kMajorVersion || minor != kMinorVersion) {
        return in.Fail("stream version " + std::to_string(major) + "." + std::to_string(minor) +
                       ", expected " + std::to_string(kMajorVersion) + "." +
                       std::to_string(kMinorVersion));
    }
    if (root_id <= 0) {
        return in.Fail("root id " + std::to_string(root_id) + " is not positive");
    }
    return true;
}

// The body of a BinaryLibrary record, its type byte already read.
bool ReadLibrary(Reader& in, std::vector<Library>& libraries) {
    const std::size_t at = in.offset();
    Library library{};
    if (!in.Int32(library.id, "library id")) return false;
    if (library.id <= 0) {
        return in.Fail("library id " + std::to_string(library.id) + " at offset " +
                       std::to_string(at) + " is not positive");
    }
    // With duplicates refused, the lookup in ReadClass can match at most one library.
    for (const Library& known : libraries) {
        if (known.id == library.id) {
            return in.Fail("library id " + std::to_string(library.id) + " defined twice");
        }
    }
    // Sixteen libraries are accepted. The seventeenth is refused before its name is read.
    if (libraries.size() == kMaxLibraries) {
        return in.Fail("more than " + std::to_string(kMaxLibraries) + " BinaryLibrary records");
    }
    if (!in.String(library.name, "library name")) return false;
    libraries.push_back(std::move(library));
    return true;
}

// The body of the ClassWithMembersAndTypes record and its member values.
bool ReadClass(Reader& in, std::int32_t root_id, const std::vector<Library>& libraries,
               IODataFile& record) {
    std::int32_t object_id = 0;
    if (!in.Int32(object_id, "object id")) return false;
    // The stream holds one object, so the class record has to be the root itself.
    if (object_id != root_id) {
        return in.Fail("class record has object id " + std::to_string(object_id) +
                       ", but the header names root id " + std::to_string(root_id));
    }

    std::string class_name;
    if (!in.String(class_name, "class name")) return false;
    if (class_name != kClassName) {
        return in.Fail("class name " + Quote(class_name) + ", expected " + Quote(kClassName));
    }

    const std::size_t count_at = in.offset();
    std::int32_t member_count = 0;
    if (!in.Int32(member_count, "member count")) return false;
    // Fewer members than expected are read so the message can name the missing one.
    if (member_count < 0 || static_cast<std::size_t>(member_count) > kMembers.size()) {
        // Negative counts are refused along with those above six, so the count can index the fixed
        // arrays below.
        return in.Fail("member count " + std::to_string(member_count) + " at offset " +
                       std::to_string(count_at) + ", expected " + std::to_string(kMembers.size()));
    }

    // order[i] is the index in kMembers of the i-th member in the file.
    std::array<std::size_t, kMembers.size()> order{};
    std::array<bool, kMembers.size()> seen{};
    const auto count = static_cast<std::size_t>(member_count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        if (!in.String(name, "member name")) return false;
        std::size_t index = 0;
        // The search stops at the size of the table when no name matches, and that index is what
        // marks an unknown member.
        while (index < kMembers.size() && kMembers[index].name != name)
            ++index;
        if (index == kMembers.size()) return in.Fail("unknown member " + Quote(name));
        if (seen[index]) return in.Fail("duplicate member " + Quote(name));
        seen[index] = true;
        order[i] = index;
    }
    // Passing this after the duplicate test means that the file has exactly the six members and
    // order is a permutation of them.
    for (std::size_t index = 0; index < kMembers.size(); ++index) {
        if (!seen[index]) return in.Fail("missing member " + Quote(kMembers[index].name));
    }

    // All binary types come first, then the extra type information of each
    // member; a primitive's is its primitive type.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t binary_type = 0;
        if (!in.Byte(binary_type, "member binary type")) return false;
        if (binary_type != kBinaryTypePrimitive) {
            return in.Fail("member " + Quote(kMembers[order[i]].name) + " has binary type " +
                           DescribeBinaryType(binary_type) + ", expected " +
                           DescribeBinaryType(kBinaryTypePrimitive));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The tags follow the file's own member order. If bs_time comes first, order[0] is 4 and
        // the first tag must be 8.
        const MemberLayout& member = kMembers[order[i]];
        std::uint8_t primitive_type = 0;
        if (!in.Byte(primitive_type, "member primitive type")) return false;
        if (primitive_type != PrimitiveTypeOf(member)) {
            return in.Fail("member " + Quote(member.name) + " has primitive type " +
                           DescribePrimitiveType(primitive_type) + ", expected " +
                           DescribePrimitiveType(PrimitiveTypeOf(member)));
        }
    }

    std::int32_t library_id = 0;
    if (!in.Int32(library_id, "class library id")) return false;
    const Library* library = nullptr;
    for (const Library& known : libraries) {
        if (known.id == library_id) library = &known;
    }
    // Id 0 also ends up here, since ReadLibrary accepts only positive ids.
    if (library == nullptr) {
        return in.Fail("class record refers to library id " + std::to_string(library_id) +
                       ", which no earlier BinaryLibrary record defines");
    }
    if (!IsGameLibrary(library->name)) {
        return in.Fail("class library " + Quote(library->name) + " is not " + Quote(kLibraryName));
    }

    // The values again follow the file's order. A stream cut off here leaves the record partly
    // filled, which is harmless only because DecodeDataFile then drops it.
    for (std::size_t i = 0; i < count; ++i) {
        const MemberLayout& member = kMembers[order[i]];
        std::uint32_t bits = 0;
        if (!in.Bits(bits, "value of " + std::string(member.name))) return false;
        SetMemberBits(record, member, bits);
    }
    return true;
}

bool ReadStream(Reader& in, IODataFile& record) {
    std::int32_t root_id = 0;
    if (!ReadHeader(in, root_id)) return false;

    // Libraries precede the class record that refers to them.
    std::vector<Library> libraries;
    // Each turn uses up bytes, and ReadLibrary refuses a library past the limit, so the loop ends
    // on any input.
    for (;;) {
        const std::size_t at = in.offset();
        std::uint8_t type = 0;
        if (!in.Byte(type, "record type")) return false;
        if (type == kClassWithMembersAndTypes) break;
        if (type != kBinaryLibrary) {
            return in.Fail("unexpected " + DescribeRecordType(type) + " at offset " +
                           std::to_string(at) +
                           ", expected BinaryLibrary or ClassWithMembersAndTypes");
        }
        if (!ReadLibrary(in, libraries)) return false;
    }
    // Both this call and ReadLibrary expect the type byte to be consumed already.
    if (!ReadClass(in, root_id, libraries, record)) return false;

    const std::size_t end_at = in.offset();
    std::uint8_t type = 0;
    if (!in.Byte(type, "MessageEnd record")) return false;
    if (type != kMessageEnd) {
        return in.Fail("expected MessageEnd at offset " + std::to_string(end_at) + ", found " +
                       DescribeRecordType(type));
    }
    // The end mark must be the last byte, so a longer file is refused even when its record reads
    // well.
    if (in.remaining() != 0) {
        return in.Fail(std::to_string(in.remaining()) +
                       " trailing byte(s) after MessageEnd at offset " + std::to_string(end_at));
    }
    return true;
}

}  // namespace

// The names are fixed and every value takes four bytes, so every record encodes to 166 bytes. Any
// change of order here must be matched in ReadHeader, ReadLibrary and ReadClass.
std::vector<std::uint8_t> EncodeDataFile(const IODataFile& record) {
    Writer out;

    out.Byte(kSerializedStreamHeader);
    out.Int32(kWrittenObjectId);  // root id: the class record below
    out.Int32(kHeaderId);
    out.Int32(kMajorVersion);
    out.Int32(kMinorVersion);

    // The library goes before the class because the reader accepts only ids it has already met.
    out.Byte(kBinaryLibrary);
    out.Int32(kWrittenLibraryId);
    out.String(kLibraryName);

    out.Byte(kClassWithMembersAndTypes);
    out.Int32(kWrittenObjectId);
    out.String(kClassName);
    out.Int32(static_cast<std::int32_t>(kMembers.size()));
    for (const MemberLayout& member : kMembers)
        out.String(member.name);
    // All binary type tags come before the first primitive tag, as ReadClass reads them in two
    // passes.
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        out.Byte(kBinaryTypePrimitive);
    for (const MemberLayout& member : kMembers)
        out.Byte(PrimitiveTypeOf(member));
    out.Int32(kWrittenLibraryId);
    // The values use the same table order as the names above, which is how the reader pairs them.
    for (const MemberLayout& member : kMembers)
        out.Bits(MemberBits(record, member));

    out.Byte(kMessageEnd);
    return out.Take();
}

// Gives either a record with an empty message or no record with the reason.
DataFileDecodeResult DecodeDataFile(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {std::nullopt, "empty stream"};
    Reader in(bytes);
    // A fresh record is filled here, so a failed read cannot change anything the caller holds.
    IODataFile record;
    if (!ReadStream(in, record)) return {std::nullopt, in.error()};
    return {record, {}};
}
