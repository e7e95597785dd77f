#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// Takes every record logged while it lives, from any thread, in place of the sink that was there, and
// puts that sink back at its end. Nothing captured reaches stderr.
class LogCapture {
 public:
  LogCapture() : taken_(std::make_shared<Taken>()) {
    previous_ = engine::Log::SetSink([taken = taken_](const engine::LogRecord& record) {
      std::lock_guard lock(taken->mutex);
      taken->records.push_back(record);
    });
  }
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<engine::LogRecord> Records() const {
    std::lock_guard lock(taken_->mutex);
    return taken_->records;
  }
  // The messages in the order they were logged, each as stderr shows it after "knotshot: ".
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const engine::LogRecord& record : Records()) messages.push_back(record.message);
    return messages;
  }
  // The records of one level, for checking that a refusal is a warning and a failure an error.
  std::vector<std::string> Messages(engine::LogLevel level) const {
    std::vector<std::string> messages;
    for (const engine::LogRecord& record : Records())
      if (record.level == level) messages.push_back(record.message);
    return messages;
  }

 private:
  struct Taken {
    std::mutex mutex;
    std::vector<engine::LogRecord> records;
  };
  std::shared_ptr<Taken> taken_;
  engine::LogSink previous_;
};

}  // namespace testsupport
