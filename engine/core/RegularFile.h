#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// A file that could not be read whole; the message says why, without the file's name.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the whole content of a regular file (a symlink to one counts) of at most `maxBytes`. Anything else
// (a directory, a FIFO, a device such as /dev/zero, a socket) is refused before a byte is read, so a
// wrong file in the place of a data file can neither block the reader nor fill its memory. Throws
// FileReadError: "no such file", "it is a FIFO, not a regular file", "it holds more than N bytes", or
// the system's reason.
std::string ReadRegularFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace engine
