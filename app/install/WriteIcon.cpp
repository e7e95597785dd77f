// Build step: writes the game's icon as a PNG, for the install tree and the Debian package.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/art/AppIcon.h"
#include "engine/render/Screenshot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: knotshot_icon SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "knotshot_icon: SIZE must be 16 to 1024, not '%s'\n", argv[1]);
    return 2;
  }
  if (std::string error = engine::SavePng(game::DrawAppIcon(size), argv[2]); !error.empty()) {
    std::fprintf(stderr, "knotshot_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
