/*
 * Stores the window's rectangle and fullscreen flag as JSON and reads them back. Neither direction
 * throws for the failures it expects: Load turns bad content into a warning and no placement, and
 * Save turns a SaveError into its message.
 */
#include "app/WindowPlacement.h"

#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/save/AtomicFileWriter.h"
#include "engine/save/SaveError.h"

namespace app {

std::filesystem::path WindowPlacement::File(const std::filesystem::path& dataDir) {
  return dataDir / "window.json";
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& dataDir,
                                                     std::string& warning) {
  const std::filesystem::path file = File(dataDir);
  std::error_code ec;
  // With an error code, exists() does not throw; a path that cannot be examined counts as no file,
  // without a warning.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json j = nlohmann::json::parse(text.str());
    WindowPlacement p;
    p.rect = {j.at("x").get<int>(), j.at("y").get<int>(), j.at("width").get<int>(),
              j.at("height").get<int>()};
    // A missing flag means windowed, while a missing coordinate or size makes at() throw.
    p.fullscreen = j.value("fullscreen", false);
    // Thrown into the catch below, so a zero size is reported the same way as malformed JSON.
    if (p.rect.width <= 0 || p.rect.height <= 0) throw std::invalid_argument("the size is not positive");
    return p;
  } catch (const std::exception& e) {
    warning = "the window placement " + file.string() + " is damaged and is not used (" + e.what() + ")";
    return std::nullopt;
  }
}

std::string WindowPlacement::Save(const std::filesystem::path& dataDir) const {
  const nlohmann::json j = {{"x", rect.x},
                            {"y", rect.y},
                            {"width", rect.width},
                            {"height", rect.height},
                            {"fullscreen", fullscreen}};
  try {
    engine::AtomicFileWriter(::write).Replace(File(dataDir), j.dump(2) + "\n");
  } catch (const engine::SaveError& e) {
    return e.what();
  }
  return "";
}

}  // namespace app
