#include "engine/save/SaveCodec.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/Abbreviate.h"
#include "engine/save/SaveError.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::string_view kFormatTag = "knotshot-save";
constexpr int64_t kFormatVersion = 1;
constexpr std::array<const char*, std::variant_size_v<SaveValue>> kTypeNames = {"int", "float", "bool",
                                                                                "int_bool_map"};
// Non-finite floats have no JSON number form.
constexpr std::string_view kNan = "nan";
constexpr std::string_view kInfinity = "inf";
constexpr std::string_view kMinusInfinity = "-inf";

[[noreturn]] void Fail(const std::string& reason) {
  throw SaveFormatError(reason);
}

constexpr size_t kMaxQuote = 40;

// A short rendering of a JSON value for error messages. Arrays and objects are only counted: writing out
// a deeply nested one would recurse once per level.
std::string Describe(const json& value) {
  const std::string type = value.type_name();
  if (value.is_array() || value.is_object())
    return type + " of " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries");
  if (value.is_string())
    return type + " " +
           json(Abbreviate(value.get_ref<const std::string&>(), kMaxQuote))
               .dump(-1, ' ', false, json::error_handler_t::replace);
  return type + " " + Abbreviate(value.dump(), kMaxQuote);
}

// A key of the file, quoted in a message.
std::string KeyText(const std::string& key) {
  return Abbreviate(json(key).dump(-1, ' ', false, json::error_handler_t::replace), kMaxQuote);
}

json EncodeFloat(float value) {
  if (std::isnan(value)) return kNan;
  if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
  // Prefer the shortest decimal that names this float (0.4000001 rather than 0.40000009536743164) when
  // the double it parses to still converts back to the same bits. The float's exact double always does,
  // and nlohmann prints doubles in a form that parses back to the same double.
  char text[32];
  const auto printed = std::to_chars(text, text + sizeof(text), value);
  double shortest = 0.0;
  std::from_chars(text, printed.ptr, shortest);
  const bool exact = std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(value);
  return exact ? shortest : static_cast<double>(value);
}

json EncodePayload(const SaveValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          return EncodeFloat(v);
        } else if constexpr (std::is_same_v<T, IntBoolMap>) {
          json object = json::object();
          for (const auto& [key, flag] : v) object[std::to_string(key)] = flag;
          return object;
        } else {
          return v;
        }
      },
      value);
}

int32_t DecodeInt(const json& value, const std::string& where) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return static_cast<int32_t>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(number);
    }
  }
  Fail(where + " should be a 32-bit integer, found " + Describe(value));
}

float DecodeFloat(const json& value, const std::string& where) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == kNan) return std::numeric_limits<float>::quiet_NaN();
    if (text == kInfinity) return std::numeric_limits<float>::infinity();
    if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
  } else if (value.is_number()) {
    // Halfway between the largest float and the next power of two: from here on a double rounds to
    // infinity. Printed floats near the top ("3.4028235e+38") lie just above the largest float.
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    const auto number = value.get<double>();
    if (std::abs(number) < kFloatOverflow) return static_cast<float>(number);
  }
  Fail(where + " should be a 32-bit float (a number, \"inf\", \"-inf\" or \"nan\"), found " +
       Describe(value));
}

bool DecodeBool(const json& value, const std::string& where) {
  if (!value.is_boolean()) Fail(where + " should be true or false, found " + Describe(value));
  return value.get<bool>();
}

// Map keys are JSON object keys, so they must spell a 32-bit integer exactly as std::to_string does;
// anything else ("07", "+7", " 7") would let two spellings collide.
int32_t DecodeMapKey(const std::string& text, const std::string& where) {
  int32_t key = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
  if (error != std::errc() || end != text.data() + text.size() || std::to_string(key) != text) {
    Fail(where + " has key " + KeyText(text) + ", which is not a 32-bit integer");
  }
  return key;
}

IntBoolMap DecodeIntBoolMap(const json& value, const std::string& where) {
  if (!value.is_object())
    Fail(where + " should be an object of integer keys to booleans, found " + Describe(value));
  IntBoolMap map;
  for (const auto& [text, flag] : value.items()) {
    map[DecodeMapKey(text, where)] = DecodeBool(flag, where + " at key " + KeyText(text));
  }
  return map;
}

SaveValue DecodeEntry(const std::string& key, const json& entry) {
  const std::string where = "value '" + Abbreviate(key, kMaxQuote) + "'";
  if (!entry.is_object())
    Fail(where + " should be an object with \"type\" and \"value\", found " + Describe(entry));
  const auto type = entry.find("type");
  const auto payload = entry.find("value");
  if (type == entry.end() || !type->is_string() || payload == entry.end()) {
    Fail(where + " should have a string \"type\" and a \"value\"");
  }
  const auto& typeName = type->get_ref<const std::string&>();
  if (typeName == kTypeNames[0]) return DecodeInt(*payload, where);
  if (typeName == kTypeNames[1]) return DecodeFloat(*payload, where);
  if (typeName == kTypeNames[2]) return DecodeBool(*payload, where);
  if (typeName == kTypeNames[3]) return DecodeIntBoolMap(*payload, where);
  Fail(where + " has unknown type " + KeyText(typeName));
}

}  // namespace

const char* SaveTypeName(const SaveValue& value) {
  return kTypeNames[value.index()];
}

void CheckSaveKey(const std::string& key) {
  try {
    static_cast<void>(json(key).dump());
  } catch (const json::type_error&) {
    throw SaveError("save key '" + json(key).dump(-1, ' ', false, json::error_handler_t::replace) +
                    "' cannot be stored: it is not valid UTF-8");
  }
}

std::string EncodeSave(const SaveValues& values) {
  // ordered_json keeps the format tag and version at the top, where a person opening the file looks.
  nlohmann::ordered_json root;
  root["format"] = kFormatTag;
  root["version"] = kFormatVersion;
  nlohmann::ordered_json& entries = root["values"] = nlohmann::ordered_json::object();
  // Appended past ordered_map's own insert, which searches every earlier key: the keys come from a map,
  // so they are unique, and a store of many keys saves in linear time.
  auto& list = entries.get_ref<nlohmann::ordered_json::object_t&>();
  list.reserve(values.size());
  for (const auto& [key, value] : values) {
    list.emplace_back(key,
                      nlohmann::ordered_json{{"type", SaveTypeName(value)}, {"value", EncodePayload(value)}});
  }
  return root.dump(2) + "\n";
}

SaveValues DecodeSave(std::string_view text) {
  json root;
  constexpr size_t kMaxLibraryMessage = 160;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    Fail("not valid JSON at byte " + std::to_string(error.byte) + ": " +
         Abbreviate(error.what(), kMaxLibraryMessage));
  } catch (const json::exception& error) {
    // The rest of the library's family: a number too large for a double is an out_of_range error.
    Fail("not valid JSON: " + Abbreviate(error.what(), kMaxLibraryMessage));
  }
  if (!root.is_object()) Fail("the top level should be an object, found " + Describe(root));
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormatTag) {
    Fail("the \"format\" tag should be \"" + std::string(kFormatTag) + "\", found " +
         (format == root.end() ? std::string("nothing") : Describe(*format)));
  }
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) Fail("the \"version\" should be an integer");
  if (*version != kFormatVersion) {
    Fail("version " + version->dump() + " is not the version this build reads (" +
         std::to_string(kFormatVersion) + ")");
  }
  const auto entries = root.find("values");
  if (entries == root.end() || !entries->is_object()) Fail("\"values\" should be an object");
  SaveValues values;
  // The entries come sorted, so each lands at the end: linear in their number.
  for (const auto& [key, entry] : entries->items())
    values.emplace_hint(values.end(), key, DecodeEntry(key, entry));
  return values;
}

}  // namespace engine
