#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// The attribution stand-in: when its object becomes active it records the install (a random install id
// and the first launch's UTC time) in the data directory, once per install; later activations and runs
// read the record back. A damaged record is kept aside as install.json.bad and replaced.
class Attribution : public Component {
 public:
  static constexpr const char* kFileName = "install.json";

  void SetDataDirectory(std::filesystem::path dir) { dataDirectory_ = std::move(dir); }
  const std::filesystem::path& DataDirectory() const { return dataDirectory_; }

  bool Recorded() const { return recorded_; }
  const std::string& InstallId() const { return installId_; }
  const std::string& FirstLaunch() const { return firstLaunch_; }
  // This run made the record (the first launch).
  bool NewInstall() const { return newInstall_; }
  // Why the record could not be read or written; "" when all went well.
  const std::string& Error() const { return error_; }

  void OnEnable() override;

 private:
  void Record();

  std::filesystem::path dataDirectory_;
  bool recorded_ = false;
  bool newInstall_ = false;
  std::string installId_;
  std::string firstLaunch_;
  std::string error_;
};

}  // namespace engine
