/*
 * Finds the directory the game reads its content from and words the error for a failed search. A
 * directory named by option or environment wins and is not tested for existence here; otherwise
 * two places relative to the executable are tried in turn.
 */
#include "app/ContentDirectory.h"

#include <cstdlib>
#include <system_error>

namespace app {

std::string ContentDirectory::NotFoundMessage() const {
  std::string message = "cannot find the game's content: looked in ";
  for (size_t i = 0; i < searched.size(); ++i) message += (i ? ", " : "") + searched[i].string();
  return message + "; give --content-dir DIR or set " + kContentDirVariable;
}

ContentDirectory FindContentDirectory(const std::optional<std::string>& override,
                                      const std::filesystem::path& executable) {
  // With the program at /opt/bin/knotshot, the candidates are /opt/share/knotshot and then
  // /opt/bin/share/knotshot. With an empty executable path both become the relative
  // share/knotshot.
  ContentDirectory result;
  const char* variable = std::getenv(kContentDirVariable);
  // A variable that is set but empty counts as not set.
  if (override || (variable && *variable)) {
    // Asked for by name: used as given, so that a wrong path is reported rather than passed over.
    result.directory = override ? *override : variable;
    result.searched.push_back(result.directory);
    return result;
  }
  const std::filesystem::path binDir = executable.parent_path();
  for (const std::filesystem::path& candidate :
       {binDir.parent_path() / "share" / "knotshot", binDir / "share" / "knotshot"}) {
    result.searched.push_back(candidate);
    std::error_code ec;
    // The error_code form makes a path that cannot be examined count as no match instead of
    // throwing.
    if (std::filesystem::is_directory(candidate, ec)) {
      result.directory = candidate;
      break;
    }
  }
  return result;
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

}  // namespace app
