#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// Info: what the program does instead (no display: headless). Warning: a value or a file refused or
// repaired, and play goes on. Error: something the player asked for did not happen.
enum class LogLevel { Info, Warning, Error };

struct LogRecord {
  LogLevel level;
  std::string source;  // the component or file that speaks, as its Log names it
  std::string message;
};

using LogSink = std::function<void(const LogRecord&)>;

// The one way the engine, the game and the app report warnings and refusals. Each file names itself once
// (`constexpr engine::Log kLog("Rigidbody");`) and formats its messages printf-style. Every record goes
// to one sink, by default stderr, where it reads "knotshot: <message>" on a line of its own. Any thread
// may log: records reach the sink one at a time, and a line on stderr is never split by another.
class Log {
 public:
  constexpr explicit Log(const char* source) : source_(source) {}

  void Info(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Warning(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // The one form of a setting refused on an object, a warning: `<source> on "<object>": <value> refused`,
  // `format` describing the refused value ("mass %g").
  void Refused(const std::string& object, const char* format, ...) const
      __attribute__((format(printf, 3, 4)));

  // Sends every later record to `sink` (an empty one drops them) and returns the sink it replaces, so
  // that the caller can put it back. The sink runs under the log's lock: it must not log itself.
  static LogSink SetSink(LogSink sink);
  // The default sink.
  static void WriteToStderr(const LogRecord& record);

 private:
  void Write(LogLevel level, const char* format, va_list args) const;

  const char* source_;
};

}  // namespace engine
