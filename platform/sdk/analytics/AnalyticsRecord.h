#pragma once
// Every analytics event the simulated SDKs send, the newest kMaxEvents kept in memory, and appended
// as one JSON line each to `analytics.jsonl` in the data folder (the setting "runtime.dataDir";
// without it, memory only). Past kMaxFileBytes the file is rotated to `analytics.jsonl.1` (the one
// before that is dropped), so a long run keeps at most about twice that on disk. One per engine;
// main thread only. Read by tests and the automation command "analytics".

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/sdk/analytics/AnalyticsEvent.h"

namespace tw {

class AnalyticsRecord final : public EngineService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Events kept in memory; older ones are still in the file.
  static constexpr size_t kMaxEvents = 10000;
  // Bytes written to the file before it is rotated.
  static constexpr uintmax_t kMaxFileBytes = 4u << 20;

  explicit AnalyticsRecord(Engine& engine);

  static AnalyticsRecord& Of(Engine& engine) { return engine.GetService<AnalyticsRecord>(); }

  // Records one event of `service`; `params` must be an object (anything else is kept under
  // "value"). Returns the event's sequence number.
  int64_t Record(const std::string& service, const std::string& name, nlohmann::json params = nlohmann::json::object());

  // Events of `service` (all when empty) whose seq is greater than `sinceSeq`, oldest first.
  std::vector<AnalyticsEvent> Query(const std::string& service = "", int64_t sinceSeq = 0) const;
  const std::deque<AnalyticsEvent>& events() const { return events_; }
  // The sequence number of the newest event (0 when none).
  int64_t lastSeq() const { return nextSeq_ - 1; }
  // The file events are appended to; empty when keeping memory only.
  const std::filesystem::path& filePath() const { return filePath_; }

 private:
  void Append(const AnalyticsEvent& event);

  Engine& engine_;
  // Moves a full file aside and starts the next; false (logged) when it cannot.
  bool Rotate();

  std::deque<AnalyticsEvent> events_;
  uintmax_t fileBytes_ = 0;  // size of the file being appended to
  int64_t nextSeq_ = 1;
  std::filesystem::path filePath_;
  std::ofstream file_;
  bool fileFailed_ = false;  // logged once, then memory only
};

}  // namespace tw
