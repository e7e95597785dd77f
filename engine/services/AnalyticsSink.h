#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Engine.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ToString(ProgressionStatus status);

// The analytics back end: events become JSON lines (time, session id, sequence number, event) appended to
// a log file. Logging an event only appends to a buffer in memory; a writer thread puts the buffer on disk
// every few seconds and on Flush, so a frame never waits for the disk. A disk that refuses the writes
// (full, read-only, gone) costs no frame and no crash: the bytes wait in memory and are written, in order
// and without tearing a line, once the disk takes them again; past kMaxPendingBytes new events are dropped
// and counted.
class AnalyticsSink : public EngineModule {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr double kFlushIntervalSeconds = 3;
  static constexpr size_t kMaxPendingBytes = 4 << 20;

  explicit AnalyticsSink(std::filesystem::path file, double flushIntervalSeconds = kFlushIntervalSeconds);
  // Flushes what is left.
  ~AnalyticsSink() override;
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // The log file in a data directory.
  static std::filesystem::path FileIn(const std::filesystem::path& dataDirectory);

  void ProgressionEvent(ProgressionStatus status, std::string_view progression);
  void DesignEvent(std::string_view eventId);

  // Waits until every event logged so far is on disk or the disk refused it; the quit step calls it.
  void Flush();

  const std::filesystem::path& File() const { return file_; }
  const std::string& SessionId() const { return sessionId_; }
  // The reason of the last failed write, "" once writes succeed again.
  std::string LastError() const;
  size_t PendingBytes() const;
  uint64_t DroppedEvents() const;

 private:
  static constexpr size_t kReservedBytes = 16 << 10;

  void Log(std::string_view category, std::string_view key, std::string_view value, const char* status);
  void WriterLoop();
  // Writes `unwritten_` (writer thread only); returns the error, or "".
  std::string WriteOut();

  const std::filesystem::path file_;
  const double flushInterval_;
  const std::string sessionId_;
  uint64_t sequence_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_, flushed_;
  std::string queued_;        // logged, not yet taken by the writer
  std::string unwritten_;     // taken by the writer, not yet on disk (writer thread only)
  size_t unwrittenSize_ = 0;  // unwritten_.size(), readable under the mutex
  uint64_t flushRequests_ = 0, flushesDone_ = 0;
  uint64_t dropped_ = 0;
  std::string lastError_;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace engine
