#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Writes the picture as a PNG file; returns an error message, or "" when the file was written.
std::string SavePng(const Image& image, const std::string& path);

}  // namespace engine
