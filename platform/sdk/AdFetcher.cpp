/*
 * Turns an ad request into a finished creative through two chained web requests: a JSON answer
 * from the ad server, then the picture it names. Each fetch lives as a job in a map, and the web
 * callbacks look it up by id, so an answer for a job already gone is dropped. The job holds the
 * caller's callback and the half-built creative between the two steps. Success and failure alike
 * leave through Finish, which removes the job before it reports.
 */
#include "platform/sdk/AdFetcher.h"

#include <nlohmann/json.hpp>

#include "platform/net/AdServer.h"
#include "platform/net/WebService.h"

namespace tw {

namespace {

// A failed web request as the SDKs see it.
AdFetchResult FailureOf(const WebResult& result, const char* what) {
  AdFetchResult out;
  out.message = std::string(what) + ": " + result.error;
  switch (result.kind) {
    case WebResultKind::ConnectionError:
      // Being offline is told apart from other connection failures only by the error text, which
      // must equal kOfflineError.
      out.error = result.error == WebClient::kOfflineError ? AdFetchError::Offline : AdFetchError::NetworkError;
      break;
    case WebResultKind::ProtocolError:
      // A 404 is InvalidRequest; a 503, or any other status outside 400 to 499, is InternalError.
      out.error = result.httpStatus >= 400 && result.httpStatus < 500 ? AdFetchError::InvalidRequest
                                                                      : AdFetchError::InternalError;
      break;
    case WebResultKind::DataProcessingError:
    case WebResultKind::Success:
      out.error = AdFetchError::InternalError;
      break;
  }
  return out;
}

std::string StringField(const nlohmann::json& object, const char* key) {
  // An absent key and a value of another type, such as a number, both read as empty.
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const char* AdFetchErrorName(AdFetchError error) {
  switch (error) {
    case AdFetchError::None:
      return "None";
    case AdFetchError::NoFill:
      return "NoFill";
    case AdFetchError::NetworkError:
      return "NetworkError";
    case AdFetchError::Offline:
      return "Offline";
    case AdFetchError::InvalidRequest:
      return "InvalidRequest";
    case AdFetchError::InternalError:
      return "InternalError";
  }
  return "InternalError";
}

AdFetcher::AdFetcher(Engine& engine) : engine_(engine) {}

uint64_t AdFetcher::Fetch(const AdFetchRequest& request, Callback onDone) {
  const uint64_t id = nextId_++;
  Job& job = jobs_[id];
  job.request = request;
  job.onDone = std::move(onDone);
  // For the first fetch of a default-sized request the query ends in &n=1&w=320&h=50, and a test
  // device adds &test=1. The id keeps the URLs of repeated fetches for one unit apart.
  const std::string url =
      engine_.settings().GetString("server.adServeUrl", kDefaultServeUrl) + "?network=" + request.network +
      "&format=" + request.format + "&unit=" + AdServer::UnitDigest(request.unitId) + "&n=" + std::to_string(id) +
      "&w=" + std::to_string(request.width) + "&h=" + std::to_string(request.height) + (request.test ? "&test=1" : "");
  job.web = engine_.GetService<WebService>().GetText(url, [this, id](const WebResult& r) { OnAnswer(id, r); });
  return id;
}

// Erasing the job also drops its callback and web handle, so onDone does not run; an unknown id
// erases nothing.
void AdFetcher::Cancel(uint64_t id) { jobs_.erase(id); }

void AdFetcher::CancelAll() { jobs_.clear(); }

void AdFetcher::OnAnswer(uint64_t id, const WebResult& result) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return;
  if (!result.Ok()) return Finish(id, FailureOf(result, "ad request failed"));
  if (result.httpStatus == 204 || result.text.empty()) {
    return Finish(id, AdFetchResult{AdFetchError::NoFill, "no ad to show", {}});
  }
  // With exceptions turned off, bad JSON gives a discarded value that is no object, so it ends in
  // the same malformed-answer error as a missing creativeUrl.
  const nlohmann::json ad = nlohmann::json::parse(result.text, nullptr, false);
  const std::string pictureUrl = ad.is_object() ? StringField(ad, "creativeUrl") : std::string();
  if (pictureUrl.empty()) {
    return Finish(id, AdFetchResult{AdFetchError::InternalError, "malformed ad response", {}});
  }
  AdCreative& c = it->second.creative;
  c.adId = StringField(ad, "adId");
  c.advertiser = StringField(ad, "advertiser");
  c.headline = StringField(ad, "headline");
  c.clickUrl = StringField(ad, "clickUrl");
  if (auto revenue = ad.find("revenueMicros"); revenue != ad.end() && revenue->is_number_integer())
    c.revenueMicros = revenue->get<int64_t>();
  // Currency and precision keep the defaults of AdCreative when the answer leaves them out,
  // whereas the plain string fields above become empty.
  if (std::string currency = StringField(ad, "currency"); !currency.empty()) c.currency = currency;
  if (std::string precision = StringField(ad, "precision"); !precision.empty()) c.precision = precision;
  c.networkName = StringField(ad, "network");
  if (auto source = ad.find("source"); source != ad.end() && source->is_object()) {
    c.sourceId = StringField(*source, "id");
    c.sourceInstanceId = StringField(*source, "instanceId");
    c.sourceInstanceName = StringField(*source, "instanceName");
    c.adapterClassName = StringField(*source, "adapterClassName");
  }
  if (auto reward = ad.find("reward"); reward != ad.end() && reward->is_object()) {
    if (std::string type = StringField(*reward, "type"); !type.empty()) c.rewardType = type;
    if (auto amount = reward->find("amount"); amount != reward->end() && amount->is_number_integer())
      c.rewardAmount = amount->get<int>();
  }
  if (auto test = ad.find("test"); test != ad.end() && test->is_boolean()) c.test = test->get<bool>();
  // Replacing the handle of the answer that is being delivered is safe: it is no longer pending.
  it->second.web =
      engine_.GetService<WebService>().GetTexture(pictureUrl, [this, id](const WebResult& r) { OnPicture(id, r); });
}

void AdFetcher::OnPicture(uint64_t id, const WebResult& result) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return;
  if (!result.Ok()) return Finish(id, FailureOf(result, "creative picture failed"));
  AdFetchResult done;
  done.creative = std::move(it->second.creative);
  done.creative.picture = std::make_shared<const ImageRgba>(result.image);
  Finish(id, std::move(done));
}

void AdFetcher::Finish(uint64_t id, AdFetchResult result) {
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return;
  // Moved out first, since erasing the job destroys the callback stored in it.
  Callback onDone = std::move(it->second.onDone);
  // Erased before the callback, which may start or cancel fetches.
  jobs_.erase(it);
  if (onDone) onDone(result);
}

}  // namespace tw
