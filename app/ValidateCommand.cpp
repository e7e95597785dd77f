#include "app/ValidateCommand.h"

#include <map>

#include "app/StopSignal.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelValidator.h"

namespace app {

namespace {

// Prints the file's problems and "ok" when none is an error; true when the file passes.
bool Check(const std::filesystem::path& file, std::ostream& out) {
  // SIGINT or SIGTERM: the files left are not checked, and so do not pass.
  if (StopRequested()) return false;
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    out << "error: " << file.string()
        << ": is a directory; give level files, or no file to check every shipped level\n";
    return false;
  }
  const std::vector<game::LevelProblem> problems = game::LevelValidator::ValidateFile(file);
  for (const game::LevelProblem& problem : problems)
    out << (problem.severity == game::LevelProblem::Severity::Error ? "error: " : "warning: ")
        << problem.message << "\n";
  const bool passes = !game::LevelValidator::HasErrors(problems);
  if (passes) out << "ok: " << file.string() << "\n";
  return passes;
}

int CheckShipped(const std::filesystem::path& directory, std::ostream& out) {
  std::map<int, std::filesystem::path> files;
  try {
    files = game::LevelFile::LevelFiles(directory);
  } catch (const game::LevelFileError& e) {
    out << "error: " << e.what() << "\n";
    return 1;
  }
  if (files.empty()) {
    out << "error: " << directory.string() << ": (directory): holds no level files (level_NN.json)\n";
    return 1;
  }
  bool passes = true;
  for (const auto& [number, file] : files) passes = Check(file, out) && passes;
  if (!passes) return 1;
  // Each file is good on its own; the set must also number its levels as the build list does.
  try {
    game::LevelFile::LoadDirectory(directory);
  } catch (const game::LevelFileError& e) {
    out << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunValidate(const std::vector<std::string>& files, std::ostream& out,
                const std::filesystem::path& shippedDirectory) {
  if (files.empty()) return CheckShipped(shippedDirectory, out);
  bool passes = true;
  for (const std::string& file : files) passes = Check(file, out) && passes;
  return passes ? 0 : 1;
}

}  // namespace app
