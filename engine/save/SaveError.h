#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Base of every error the save store reports, so callers can catch one type.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A load asked for a key the store does not hold.
class SaveKeyMissing : public SaveError {
 public:
  SaveKeyMissing(const std::string& key, const std::string& wantedType)
      : SaveError("save key '" + key + "' is missing (wanted a value of type '" + wantedType + "')") {}
};

// A load asked for a type other than the one the key was saved with.
class SaveTypeMismatch : public SaveError {
 public:
  SaveTypeMismatch(const std::string& key, const std::string& storedType, const std::string& wantedType)
      : SaveError("save key '" + key + "' holds a value of type '" + storedType + "', not '" + wantedType +
                  "'") {}
};

// Writing the save file failed; the file on disk still holds the previous state.
class SaveWriteError : public SaveError {
 public:
  using SaveError::SaveError;
};

// The content of a save file is not a valid save (bad JSON, wrong tag or version, wrong types).
class SaveFormatError : public SaveError {
 public:
  using SaveError::SaveError;
};

}  // namespace engine
