/*
 * Saves through a temporary file, so the target path is touched by nothing but the rename.
 * Failures before or at the rename go through Abandon, which removes the temporary; failures after
 * it go straight to Fail, because the new content is already in place.
 */
#include "engine/save/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/save/SaveError.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& file, const std::string& step, int error) {
  throw SaveWriteError("could not save '" + file.string() + "': " + step + ": " + std::strerror(error));
}

// Closes and removes a temporary file that will not be renamed, then reports the failed step.
[[noreturn]] void Abandon(const fs::path& file, const fs::path& temp, int fd, const std::string& step) {
  // Read first, because close and unlink may overwrite errno.
  const int error = errno;
  if (fd >= 0) ::close(fd);
  ::unlink(temp.c_str());
  Fail(file, step + " (the old file is unchanged)", error);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(WriteFunction write) : write_(std::move(write)) {}

void AtomicFileWriter::Replace(const fs::path& file, std::string_view bytes) const {
  // A bare file name has an empty parent path, which could not be opened for the folder flush.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail(file, "cannot create the folder '" + folder.string() + "'", error.value());

  // One fixed name per file: a temporary left by a crash is simply overwritten by the next save.
  fs::path temp = file;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(file, "cannot create '" + temp.string() + "'", errno);

  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write_(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk instead of looping
      // forever.
      if (count == 0) errno = ENOSPC;
      Abandon(file, temp, fd,
              "writing '" + temp.string() + "' failed after " + std::to_string(written) + " of " +
                  std::to_string(bytes.size()) + " bytes");
    }
    // Short writes are continued: if 4 of 10 bytes were taken, the next call offers the remaining
    // 6.
    written += static_cast<size_t>(count);
  }
  // Must come before the rename, or a power cut could leave the new name pointing at incomplete
  // data.
  if (::fsync(fd) != 0) Abandon(file, temp, fd, "cannot flush '" + temp.string() + "' to disk");
  // Passes -1 because the descriptor must not be closed a second time, even after a failed close.
  if (::close(fd) != 0) Abandon(file, temp, -1, "cannot close '" + temp.string() + "'");
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    Abandon(file, temp, -1, "cannot rename '" + temp.string() + "' over it");
  }

  // Without this the rename itself may not survive a power cut.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0 || ::fsync(folderFd) != 0) {
    const int syncError = errno;
    if (folderFd >= 0) ::close(folderFd);
    Fail(file,
         "the new content is in place, but the folder '" + folder.string() + "' cannot be flushed to disk",
         syncError);
  }
  ::close(folderFd);
}

}  // namespace engine
