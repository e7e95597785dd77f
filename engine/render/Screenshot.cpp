/*
 * Saves an image as an RGBA PNG and reports failure as text.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string SavePng(const Image& image, const std::string& path) {
  if (image.Empty()) return "there is no picture to save";
  // Cleared first, so that a reason left by an earlier call is not reported for this one.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Pixels().data(),
                      image.Width() * 4))
    return "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
  return "";
}

}  // namespace engine
