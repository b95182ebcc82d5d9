#pragma once
// One GET of a cross-promotion document or picture that a timed routine waits for frame by frame:
//
//   PromoDownload request = PromoDownload::Document(engine(), ServerUrlForLinks);
//   while (!request.Done()) co_await NextFrame();
//
// The answer lands in a slot shared with the web callback only: when the component goes, its
// routine and this handle go with it and the request is cancelled without reaching the component.
// Addresses without a scheme are read relative to the setting "server.crossPromoBaseUrl" (the
// promotion folder of the maker's server). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/net/WebResult.h"
#include "platform/net/WebService.h"
#include "platform/ui/Sprite.h"

namespace tw {

class PromoDownload {
 public:
  // Texture pixels per world unit of the sprites made from downloaded pictures.
  static constexpr float kPixelsPerUnit = 32.0f;

  // Starts a GET of a JSON document / a PNG or JPEG picture at `address`.
  static PromoDownload Document(Engine& engine, const std::string& address);
  static PromoDownload Picture(Engine& engine, const std::string& address);
  // `address` as requested: as it stands when it names a scheme ("http://..."), else appended to
  // the setting "server.crossPromoBaseUrl".
  static std::string Resolve(const Settings& settings, const std::string& address);

  // The answer has arrived.
  bool Done() const { return slot_->has_value(); }
  // The answer; only once Done().
  const WebResult& Result() const { return **slot_; }
  // "<kind>: <error text> (<address>)", what a failed download logs.
  std::string ErrorText() const;
  // The whole picture as a sprite, pivot at the centre and kPixelsPerUnit; null unless a picture
  // arrived. Pictures are kept as 8-bit RGBA: the renderer uploads uncompressed textures only.
  std::shared_ptr<const Sprite> MakeSprite() const;
  // The picture as a texture; null unless a picture arrived.
  std::shared_ptr<Texture2D> MakeTexture() const;
  // Drops the request (and its answer's callback when it has not arrived yet).
  void Release() { request_ = WebRequestHandle(); }

 private:
  PromoDownload(Engine& engine, const std::string& address, bool picture);

  std::string address_;                             // as requested
  std::shared_ptr<std::optional<WebResult>> slot_;  // filled by the web callback
  WebRequestHandle request_;                        // cancels the request when dropped
};

}  // namespace tw
