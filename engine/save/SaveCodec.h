#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using IntBoolMap = std::map<int32_t, bool>;
using SaveValue = std::variant<int32_t, float, bool, IntBoolMap>;
using SaveValues = std::map<std::string, SaveValue>;

// The type tag a value carries in the file and in error messages: "int", "float", "bool", "int_bool_map".
const char* SaveTypeName(const SaveValue& value);

// Throws SaveError when the key cannot be written to the file (it is not valid UTF-8).
void CheckSaveKey(const std::string& key);

// The whole store as the text of a save file.
std::string EncodeSave(const SaveValues& values);

// Reads the text of a save file. Throws SaveFormatError saying what is wrong, with the byte offset of a
// JSON syntax error.
SaveValues DecodeSave(std::string_view text);

}  // namespace engine
