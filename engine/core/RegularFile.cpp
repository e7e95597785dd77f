/*
 * Reads a file into a string through one descriptor: type and size are checked on the opened file,
 * not on its path, so what was checked is what gets read. Failed system calls, wrong file types
 * and excess size all end in FileReadError, and the descriptor is closed on each way out.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

[[noreturn]] void FailWith(int error) {
  throw FileReadError(error == ENOENT ? "no such file" : std::strerror(error));
}

// Closes the file however the read ends.
class FileDescriptor {
 public:
  // Takes ownership of an fd that is already open; the caller rules out negative values first.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { ::close(fd_); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string TooBig(size_t maxBytes) {
  return "it holds more than " + std::to_string(maxBytes) + " bytes, far more than such a file ever does";
}

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& path, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) FailWith(errno);
  const FileDescriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) FailWith(errno);
  if (!S_ISREG(info.st_mode)) {
    throw FileReadError(std::string("it is ") + KindOf(info.st_mode) + ", not a regular file");
  }
  // A file of exactly maxBytes passes; one byte more is refused before the reserve below.
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) throw FileReadError(TooBig(maxBytes));

  std::string bytes;
  // The size is only a hint for the allocation; the loop reads until the file ends.
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof(buffer));
    // A signal interrupted the call before it read anything, so try again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) FailWith(errno);
    if (count == 0) return bytes;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<size_t>(count) > maxBytes) throw FileReadError(TooBig(maxBytes));
    bytes.append(buffer, static_cast<size_t>(count));
  }
}

}  // namespace engine
