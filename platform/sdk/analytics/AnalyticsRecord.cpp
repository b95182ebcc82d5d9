/*
 * Turns each reported event into a numbered, timestamped entry that goes to a JSON-lines file and
 * to a bounded in-memory queue. Record builds the event and passes it to Append, which opens the
 * file on first use, rotates it when full and flushes after every line. The first open, write or
 * rotation failure sets fileFailed_, after which Append returns at once while Record and Query
 * carry on from memory.
 */
#include "platform/sdk/analytics/AnalyticsRecord.h"

#include "platform/log/Log.h"

namespace tw {

nlohmann::json AnalyticsEvent::ToJson() const {
  return nlohmann::json{{"seq", seq}, {"time", time}, {"service", service}, {"name", name}, {"params", params}};
}

AnalyticsRecord::AnalyticsRecord(Engine& engine) : engine_(engine) {
  const std::string dataDir = engine.settings().GetString("runtime.dataDir");
  if (!dataDir.empty()) filePath_ = std::filesystem::path(dataDir) / kFileName;
}

int64_t AnalyticsRecord::Record(const std::string& service, const std::string& name, nlohmann::json params) {
  AnalyticsEvent event;
  event.seq = nextSeq_++;
  event.time = engine_.time().realtimeSinceStartup;
  event.service = service;
  event.name = name;
  if (params.is_null()) {
    event.params = nlohmann::json::object();
  } else if (params.is_object()) {
    event.params = std::move(params);
  } else {
    // A bare value such as 5 is stored as {"value": 5}, so params is an object in every recorded
    // event.
    event.params = nlohmann::json{{"value", std::move(params)}};
  }
  // Must come before the move below, which empties the local event.
  Append(event);
  events_.push_back(std::move(event));
  if (events_.size() > kMaxEvents) events_.pop_front();
  return events_.back().seq;
}

std::vector<AnalyticsEvent> AnalyticsRecord::Query(const std::string& service, int64_t sinceSeq) const {
  std::vector<AnalyticsEvent> out;
  for (const auto& e : events_) {
    // Strictly greater, so a caller that passes its last seen seq gets only newer events.
    if (e.seq > sinceSeq && (service.empty() || e.service == service)) out.push_back(e);
  }
  return out;
}

void AnalyticsRecord::Append(const AnalyticsEvent& event) {
  if (filePath_.empty() || fileFailed_) return;
  if (!file_.is_open()) {
    // The folder may not exist yet on a fresh profile; the file is opened lazily so a run that
    // sends nothing leaves no empty file behind.
    std::error_code ec;
    std::filesystem::create_directories(filePath_.parent_path(), ec);
    file_.open(filePath_, std::ios::out | std::ios::app);
    if (!file_) {
      fileFailed_ = true;
      Log::Error("analytics: cannot open " + filePath_.string() + "; keeping events in memory only");
      return;
    }
    fileBytes_ = std::filesystem::file_size(filePath_, ec);
    if (ec) fileBytes_ = 0;
  }
  // Checked before writing, so the line that crosses the limit still goes in whole and the next
  // event triggers the rotation.
  if (fileBytes_ >= kMaxFileBytes && !Rotate()) return;
  // Replacement of invalid UTF-8 keeps a bad name from throwing out of the event call.
  const std::string line = event.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  file_ << line;
  file_.flush();
  fileBytes_ += line.size();
  if (!file_) {
    fileFailed_ = true;
    Log::Error("analytics: cannot write " + filePath_.string() + "; keeping events in memory only");
  }
}

bool AnalyticsRecord::Rotate() {
  file_.close();
  std::error_code ec;
  std::filesystem::rename(filePath_, filePath_.string() + ".1", ec);
  // After a failed rename the full file is still in place; append mode keeps its events, where
  // truncating would wipe them.
  file_.open(filePath_, ec ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
  if (ec || !file_) {
    fileFailed_ = true;
    Log::Error("analytics: cannot rotate " + filePath_.string() + (ec ? " (" + ec.message() + ")" : std::string()) +
               "; keeping events in memory only");
    return false;
  }
  fileBytes_ = 0;
  return true;
}

}  // namespace tw
