/*
 * Turns a ControlsRecord into JSON text and back. EncodeControls writes the version, the lists of
 * each action and the access settings under fixed names. DecodeControls starts from a default
 * record and overwrites what the text supplies, through ReadList, ReadBool and ReadPercent. Faults
 * come in two grades: unknown names and numbers out of range are mended and noted in repairs,
 * while a wrong type or version throws Refused and gives up the whole record. The field names are
 * shared by both directions, so a change to one alone would break reading back.
 */
#include "persistence/controls_format.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kVersion = "version";
constexpr const char* kBindings = "bindings";
constexpr const char* kAccess = "access";
constexpr const char* kKeys = "keys";
constexpr const char* kButtons = "buttons";
constexpr const char* kAxes = "axes";

// A refusal, thrown inside the decoder and turned into its error line.
struct Refused {
    std::string why;
};

// One of the action's lists: the names known to this build, in order; an
// unknown name is left out with a note.
template <class T, class FromName>
std::vector<T> ReadList(const Json& entry, const char* field, const std::string& action,
                        FromName fromName, std::vector<std::string>& repairs) {
    std::vector<T> out;
    // An empty list in the file is different from a missing one: it yields an empty result and so
    // leaves the action without entries of that kind.
    if (!entry.contains(field)) return out;
    const Json& list = entry.at(field);
    if (!list.is_array()) throw Refused{"\"" + action + "\"." + field + " is not a list"};
    for (const Json& name : list) {
        // A wrong type refuses the whole file, whereas an unknown string below costs just that
        // entry.
        if (!name.is_string()) throw Refused{"\"" + action + "\"." + field + " holds a non-name"};
        const auto value = fromName(name.get<std::string>());
        // Repeats are dropped without a note and the first position counts: X, Y, X gives X, Y.
        // Only unknown names are added to repairs.
        if (!value) {
            repairs.push_back(std::string("unknown ") + field + " '" + name.get<std::string>() +
                              "' in " + action + " left out");
        } else if (std::find(out.begin(), out.end(), *value) == out.end()) {
            out.push_back(*value);
        }
    }
    return out;
}

void ReadBool(const Json& access, const char* field, bool& value) {
    // A missing field leaves the default in value. Numbers and strings such as 1 or "true" are
    // refused, not converted.
    if (!access.contains(field)) return;
    const Json& v = access.at(field);
    if (!v.is_boolean()) throw Refused{std::string("\"") + field + "\" is not true or false"};
    value = v.get<bool>();
}

void ReadPercent(const Json& access, const char* field, int& value, int low, int high,
                 std::vector<std::string>& repairs) {
    if (!access.contains(field)) return;
    const Json& v = access.at(field);
    if (!v.is_number()) throw Refused{std::string("\"") + field + "\" is not a number"};
    const double read = v.get<double>();
    // Clamped while still a double, so a huge number in the file cannot overflow the conversion to
    // int.
    const double kept = std::clamp(read, static_cast<double>(low), static_cast<double>(high));
    // Adding 0.5 before the cut rounds a positive value to the nearest whole number. With limits
    // of 50 and 200, say, 104.6 becomes 105 without a note, while 250 becomes 200 and is noted.
    value = static_cast<int>(kept + 0.5);
    if (kept != read) {
        repairs.push_back(std::string(field) + " " + v.dump() + " clamped to " +
                          std::to_string(value));
    }
}

template <class T, class NameOf>
Json NameList(const std::vector<T>& values, NameOf nameOf) {
    // Made an array explicitly: a plain Json value would stay null when there is nothing to add,
    // and ReadList refuses null as not a list.
    Json list = Json::array();
    for (const T value : values)
        list.push_back(nameOf(value));
    return list;
}

}  // namespace

std::string EncodeControls(const ControlsRecord& record) {
    Json bindings = Json::object();
    // Every action is written, even with empty lists, because the decoder fills anything left out
    // with defaults and a cleared binding would come back. Keys are names, so the numeric order of
    // the actions does not matter to the file.
    for (std::size_t i = 0; i < pw::kActionCount; ++i) {
        const auto action = static_cast<pw::Action>(i);
        const pw::ActionBinding& b = record.bindings[action];
        bindings[pw::ActionName(action)] = {
            {kKeys, NameList(b.keys, pw::KeyName)},
            {kButtons, NameList(b.buttons, pw::PadButtonName)},
            {kAxes, NameList(b.axes, pw::PadAxisName)},
        };
    }
    // The revision is not written, nor is the bindings' drag part; ControlsFile::Load supplies
    // both from the running world.
    const pw::AccessSettings& a = record.access;
    const Json access = {
        {"interfaceScale", a.interfaceScale}, {"colourBlindPalette", a.colourBlindPalette},
        {"reduceFlashing", a.reduceFlashing}, {"cameraShake", a.cameraShake},
        {"togglePull", a.togglePull},         {"stickSensitivity", a.stickSensitivity},
    };
    // The ordered JSON type keeps this order, so the version comes first in the text.
    const Json file = {{kVersion, kControlsFileVersion}, {kBindings, bindings}, {kAccess, access}};
    return file.dump(2) + "\n";
}

ControlsDecodeResult DecodeControls(const std::string& text) {
    ControlsDecodeResult result;
    // With exceptions turned off, a syntax error comes back as a discarded value, so it can be
    // reported like the other refusals.
    const Json file = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (file.is_discarded()) {
        result.error = "not JSON";
        return result;
    }
    try {
        if (!file.is_object()) throw Refused{"not a JSON object"};
        // The version must be a JSON integer: 1.0 or "1" counts as no version. It is checked
        // before anything else is interpreted.
        if (!file.contains(kVersion) || !file.at(kVersion).is_number_integer())
            throw Refused{"no version"};
        if (const auto version = file.at(kVersion).get<std::int64_t>();
            version != kControlsFileVersion) {
            throw Refused{"version " + std::to_string(version) + ", this build reads version " +
                          std::to_string(kControlsFileVersion)};
        }
        ControlsRecord record;
        if (file.contains(kBindings)) {
            const Json& bindings = file.at(kBindings);
            if (!bindings.is_object()) throw Refused{"\"bindings\" is not an object"};
            for (const auto& [name, entry] : bindings.items()) {
                const auto action = pw::ActionFromName(name);
                if (!action) {
                    // The entry is skipped before its type is checked, so even a malformed value
                    // under an unknown action does not refuse the file.
                    result.repairs.push_back("unknown action '" + name + "' left out");
                    continue;
                }
                if (!entry.is_object()) throw Refused{"\"" + name + "\" is not an object"};
                // Refers into the default record, so each list replaces its default separately: an
                // entry with only "keys" keeps the default buttons and axes.
                pw::ActionBinding& b = record.bindings[*action];
                // A list the entry leaves out keeps the default's.
                if (entry.contains(kKeys))
                    b.keys = ReadList<pw::Key>(entry, kKeys, name, pw::KeyFromName, result.repairs);
                if (entry.contains(kButtons))
                    b.buttons = ReadList<pw::PadButton>(entry, kButtons, name,
                                                        pw::PadButtonFromName, result.repairs);
                if (entry.contains(kAxes))
                    b.axes = ReadList<pw::PadAxis>(entry, kAxes, name, pw::PadAxisFromName,
                                                   result.repairs);
            }
        }
        if (file.contains(kAccess)) {
            const Json& access = file.at(kAccess);
            if (!access.is_object()) throw Refused{"\"access\" is not an object"};
            pw::AccessSettings& a = record.access;
            ReadPercent(access, "interfaceScale", a.interfaceScale,
                        pw::AccessSettings::kMinInterfaceScale,
                        pw::AccessSettings::kMaxInterfaceScale, result.repairs);
            ReadBool(access, "colourBlindPalette", a.colourBlindPalette);
            ReadBool(access, "reduceFlashing", a.reduceFlashing);
            ReadBool(access, "cameraShake", a.cameraShake);
            ReadBool(access, "togglePull", a.togglePull);
            ReadPercent(access, "stickSensitivity", a.stickSensitivity,
                        pw::AccessSettings::kMinStickSensitivity,
                        pw::AccessSettings::kMaxStickSensitivity, result.repairs);
        }
        // Set only after every check has passed, so a refusal halfway through leaves the result
        // without a record, never with a partly filled one.
        result.record = std::move(record);
    } catch (const Refused& refused) {
        result.error = refused.why;
        // Notes gathered before the refusal describe a record that is being dropped, so only the
        // error is returned.
        result.repairs.clear();
    }
    return result;
}
