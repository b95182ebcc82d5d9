/*
 * Keeps the latest log lines in one process-wide buffer and echoes them to stderr when allowed.
 * Each line gets a rising sequence number, so a reader can take LastSeq as a mark and later ask
 * Since for what followed. One mutex guards the buffer, the counter and the echo settings.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace tw {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  uint64_t lastSeq = 0;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
};

LogState& State() {
  // Built on first use, so code running during static initialisation can already log.
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Numbering starts at 1, so Since(0) returns every line still held.
  s.lines.push_back(LogLine{++s.lastSeq, level, std::string(text)});
  // The oldest line goes first; a reader that falls behind sees a gap in the numbers.
  if (s.lines.size() > kCapacity) s.lines.pop_front();
  // The echo settings affect stderr only; quieter lines are still stored.
  if (s.echo && level >= s.echoLevel) {
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogLine> Log::Since(uint64_t since) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out;
  for (const LogLine& line : s.lines) {
    if (line.seq > since) out.push_back(line);
  }
  return out;
}

uint64_t Log::LastSeq() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lastSeq;
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetEchoLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = level;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const LogLine& line : Lines()) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogLine& line : Lines()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const LogLine& line : Lines()) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace tw
