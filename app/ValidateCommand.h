#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `knotshot --validate [FILE...]`: checks each level file and prints "ok: FILE" when it has no error, after
// its warnings, or each problem ("error: ..." / "warning: ..."). With no files it checks every level file
// of `shippedDirectory` (the one the game starts from) in number order, and that they are numbered
// 1, 2, ... N. Returns the exit code: 0 when no file has an error, 1 otherwise (also when SIGINT or
// SIGTERM stopped the check before the last file).
int RunValidate(const std::vector<std::string>& files, std::ostream& out,
                const std::filesystem::path& shippedDirectory);

}  // namespace app
