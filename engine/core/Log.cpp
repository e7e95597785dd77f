/*
 * Turns printf-style calls into records and passes them to one process-wide sink. The public
 * methods gather their arguments and end up in Write, which formats the text before it takes the
 * lock; the sink call and SetSink's exchange share that lock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct SinkSlot {
  std::mutex mutex;
  LogSink sink = &Log::WriteToStderr;
};

// Never destroyed: destructors of other statics may still log while the program exits.
SinkSlot& Slot() {
  static SinkSlot* slot = new SinkSlot;
  return *slot;
}

std::string Format(const char* format, va_list args) {
  va_list measure;
  // vsnprintf uses up the list it reads, so the measuring pass works on a copy and leaves args for
  // the second pass.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // Zero is an empty message and a negative length a formatting error; both give an empty string.
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  // The limit includes the terminator: for "abc" it is 4, and the final null lands on the string's
  // own.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace

void Log::Info(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  Write(LogLevel::Info, format, args);
  va_end(args);
}

void Log::Warning(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  Write(LogLevel::Warning, format, args);
  va_end(args);
}

void Log::Error(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  Write(LogLevel::Error, format, args);
  va_end(args);
}

void Log::Refused(const std::string& object, const char* format, ...) const {
  va_list args;
  va_start(args, format);
  const std::string value = Format(format, args);
  va_end(args);
  // The formatted value goes in as an argument, so a percent sign inside it is not read as a
  // format.
  Warning("%s on \"%s\": %s refused", source_, object.c_str(), value.c_str());
}

void Log::Write(LogLevel level, const char* format, va_list args) const {
  const LogRecord record{level, source_, Format(format, args)};
  SinkSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  // Calling an empty std::function would throw, hence the test.
  if (slot.sink) slot.sink(record);
}

LogSink Log::SetSink(LogSink sink) {
  SinkSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  // Because sinks run under this lock, no other thread is still inside the old sink once this
  // returns.
  return std::exchange(slot.sink, std::move(sink));
}

void Log::WriteToStderr(const LogRecord& record) {
  // One write per line, so that a line from another process or library cannot land inside it.
  const std::string line = "knotshot: " + record.message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace engine
