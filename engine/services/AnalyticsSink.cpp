#include "engine/services/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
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

// The time as "2026-12-24T15:30:00.123Z", in `text`.
std::string_view UtcNow(std::array<char, 40>& text) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
  n += static_cast<size_t>(
      std::snprintf(text.data() + n, text.size() - n, ".%03dZ", static_cast<int>(millis)));
  return {text.data(), n};
}

// Printable ASCII with nothing to escape: such a string reads the same inside JSON quotes.
bool Plain(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

// One member of an event's line: a string, or the sequence number when `text` is null.
struct Field {
  std::string_view key;
  std::string_view text;
  bool number = false;
};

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
  // Room for the events of a few seconds, so that logging one grows neither buffer.
  queued_.reserve(kReservedBytes);
  unwritten_.reserve(kReservedBytes);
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

void AnalyticsSink::Log(std::string_view category, std::string_view key, std::string_view value,
                        const char* status) {
  std::array<char, 40> clock;
  const std::string_view time = UtcNow(clock);
  const uint64_t sequence = ++sequence_;
  std::array<Field, 6> fields = {
      {{"category", category}, {"seq", {}, true}, {"session", sessionId_}, {"time", time}}};
  size_t count = 4;
  if (status) fields[count++] = {"status", status};
  const bool clash = std::any_of(fields.begin(), fields.begin() + static_cast<long>(count),
                                 [key](const Field& f) { return f.key == key; });
  fields[count++] = {key, value};
  const bool plain = !clash && std::all_of(fields.begin(), fields.begin() + static_cast<long>(count),
                                           [](const Field& f) { return Plain(f.key) && Plain(f.text); });
  std::lock_guard lock(mutex_);
  const size_t start = queued_.size();
  if (plain) {
    // The line nlohmann::json writes for these members (keys in order, compact), written in place: an event
    // takes no memory of its own.
    std::sort(fields.begin(), fields.begin() + static_cast<long>(count),
              [](const Field& x, const Field& y) { return x.key < y.key; });
    char digits[24];
    queued_ += '{';
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) queued_ += ',';
      queued_.append("\"").append(fields[i].key).append("\":");
      if (fields[i].number)
        queued_.append(digits, static_cast<size_t>(
                                   std::to_chars(digits, digits + sizeof digits, sequence).ptr - digits));
      else
        queued_.append("\"").append(fields[i].text).append("\"");
    }
    queued_ += "}\n";
  } else {
    nlohmann::json line = {
        {"time", time}, {"session", sessionId_}, {"seq", sequence}, {"category", category}};
    if (status) line["status"] = status;
    line[std::string(key)] = value;
    // Invalid UTF-8 in a name is replaced rather than thrown on: an event is never worth a crash.
    queued_ += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  if (queued_.size() + unwrittenSize_ > kMaxPendingBytes) {
    queued_.resize(start);
    ++dropped_;
  }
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
