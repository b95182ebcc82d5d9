#pragma once
// The engine log: info / warning / error lines routed to stderr and kept in memory
// so that tests and the automation protocol can read them back. Thread-safe.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  uint64_t seq = 0;  // 1-based, increasing for the whole run
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Lines with seq > `since`, oldest first (the newest kCapacity lines are kept).
  static std::vector<LogLine> Since(uint64_t since);
  // Sequence number of the newest line so far (0 when nothing was written).
  static uint64_t LastSeq();
  // Whether lines are echoed to stderr (default true); the automation mode keeps stdout clean either way.
  static void SetEchoToStderr(bool echo);
  // Lines below this level are captured but not echoed.
  static void SetEchoLevel(LogLevel level);

  static constexpr size_t kCapacity = 20000;
};

// Scoped view of the log for tests: the lines written since construction.
class LogCapture {
 public:
  LogCapture() : start_(Log::LastSeq()) {}
  std::vector<LogLine> Lines() const { return Log::Since(start_); }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;

 private:
  uint64_t start_;
};

}  // namespace tw
