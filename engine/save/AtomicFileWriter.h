#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

// Replaces a file's whole content so that a crash or kill at any moment leaves either the old or the new
// content on disk, never a mix: write a temporary file beside it, fsync it, rename it over the file, fsync
// the folder.
class AtomicFileWriter {
 public:
  // Same contract as ::write: returns the number of bytes written, or -1 with errno set. Replaceable so
  // that a test can make the disk fail (or the process die) part-way through a file.
  using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;

  explicit AtomicFileWriter(WriteFunction write);

  // Creates the parent folders when missing. Throws SaveWriteError naming the file, the failed step and the
  // system's reason; unless the message says otherwise, the file keeps its old content and no temporary
  // file is left behind.
  void Replace(const std::filesystem::path& file, std::string_view bytes) const;

 private:
  WriteFunction write_;
};

}  // namespace engine
