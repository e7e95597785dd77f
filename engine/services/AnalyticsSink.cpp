#include "engine/services/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr Log kLog("AnalyticsSink");

std::string NewSessionId() {
  std::random_device device;
  std::string id;
  char digits[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(digits, sizeof digits, "%08x", device());
    id += digits;
  }
  return id;
}

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

}  // namespace

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "?";
}

AnalyticsSink::AnalyticsSink(std::filesystem::path file, double flushIntervalSeconds)
    : file_(std::move(file)), flushInterval_(flushIntervalSeconds), sessionId_(NewSessionId()) {
  writer_ = std::thread([this] { WriterLoop(); });
}

AnalyticsSink::~AnalyticsSink() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

std::filesystem::path AnalyticsSink::FileIn(const std::filesystem::path& dataDirectory) {
  return dataDirectory / kFileName;
}

void AnalyticsSink::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
  Log("progression", "progression", progression, ToString(status));
}

void AnalyticsSink::DesignEvent(std::string_view eventId) {
  Log("design", "event", eventId, nullptr);
}

void AnalyticsSink::Log(std::string category, std::string_view key, std::string_view value,
                        const char* status) {
  nlohmann::json line = {
      {"time", UtcNow()}, {"session", sessionId_}, {"seq", ++sequence_}, {"category", std::move(category)}};
  if (status) line["status"] = status;
  line[std::string(key)] = value;
  // Invalid UTF-8 in a name is replaced rather than thrown on: an event is never worth a crash.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex_);
  if (queued_.size() + unwrittenSize_ + text.size() > kMaxPendingBytes) {
    ++dropped_;
    return;
  }
  queued_ += text;
}

void AnalyticsSink::Flush() {
  std::unique_lock lock(mutex_);
  uint64_t ticket = ++flushRequests_;
  wake_.notify_all();
  flushed_.wait(lock, [&] { return flushesDone_ >= ticket; });
}

std::string AnalyticsSink::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

size_t AnalyticsSink::PendingBytes() const {
  std::lock_guard lock(mutex_);
  return queued_.size() + unwrittenSize_;
}

uint64_t AnalyticsSink::DroppedEvents() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void AnalyticsSink::WriterLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait_for(lock, std::chrono::duration<double>(flushInterval_),
                   [&] { return stop_ || flushRequests_ > flushesDone_; });
    uint64_t serving = flushRequests_;
    bool stopping = stop_;
    unwritten_ += queued_;
    queued_.clear();
    unwrittenSize_ = unwritten_.size();
    lock.unlock();
    std::string error = unwritten_.empty() ? "" : WriteOut();
    lock.lock();
    unwrittenSize_ = unwritten_.size();
    if (!error.empty() && lastError_.empty())
      kLog.Warning("analytics events wait in memory: %s", error.c_str());
    lastError_ = error;
    flushesDone_ = serving;
    flushed_.notify_all();
    if (stopping) return;
  }
}

std::string AnalyticsSink::WriteOut() {
  // Non-blocking, so that a FIFO in the log's place fails at once instead of waiting for a reader.
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return "cannot open '" + file_.string() + "': " + std::strerror(errno);
  std::string error;
  size_t done = 0;
  while (done < unwritten_.size()) {
    ssize_t n = ::write(fd, unwritten_.data() + done, unwritten_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write '" + file_.string() + "': " + std::strerror(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<size_t>(n);
  }
  // What reached the disk is gone from memory; the rest, even half a line, follows on the next write.
  unwritten_.erase(0, done);
  if (::close(fd) != 0 && error.empty())
    error = "cannot close '" + file_.string() + "': " + std::strerror(errno);
  return error;
}

}  // namespace engine
