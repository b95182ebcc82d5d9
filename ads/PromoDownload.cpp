/*
 * Starts a GET on construction and later turns its stored answer into error text, a texture or a
 * sprite. The web callback fills the shared slot, and the other methods only read it, so each of
 * them can be called again.
 */
#include "ads/PromoDownload.h"

namespace tw {

PromoDownload::PromoDownload(Engine& engine, const std::string& address, bool picture)
    : address_(Resolve(engine.settings(), address)), slot_(std::make_shared<std::optional<WebResult>>()) {
  WebService& web = engine.GetService<WebService>();
  auto slot = slot_;
  // Captures the slot and not `this`, because the handle is returned by value from the factories
  // and may be gone when the answer comes.
  auto done = [slot](const WebResult& r) { *slot = r; };
  request_ = picture ? web.GetTexture(address_, done) : web.GetText(address_, done);
}

PromoDownload PromoDownload::Document(Engine& engine, const std::string& address) {
  return PromoDownload(engine, address, false);
}

PromoDownload PromoDownload::Picture(Engine& engine, const std::string& address) {
  return PromoDownload(engine, address, true);
}

std::string PromoDownload::Resolve(const Settings& settings, const std::string& address) {
  if (address.find("://") != std::string::npos) return address;
  std::string base = settings.GetString("server.crossPromoBaseUrl");
  // Base "promo" and address "a.json" give "promo/a.json"; an empty base leaves the address alone.
  if (!base.empty() && base.back() != '/') base += '/';
  return base + address;
}

std::string PromoDownload::ErrorText() const {
  if (!Done()) return "no answer yet (" + address_ + ")";
  const WebResult& r = Result();
  return std::string(WebResultKindName(r.kind)) + ": " + r.error + " (" + address_ + ")";
}

std::shared_ptr<Texture2D> PromoDownload::MakeTexture() const {
  if (!Done() || !Result().Ok() || Result().image.width <= 0 || Result().image.height <= 0) return nullptr;
  return std::make_shared<Texture2D>(Result().image);
}

std::shared_ptr<const Sprite> PromoDownload::MakeSprite() const {
  std::shared_ptr<Texture2D> texture = MakeTexture();
  if (!texture) return nullptr;
  // Measured before the texture is moved into the sprite, since `texture` is empty after that.
  const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, kPixelsPerUnit);
}

}  // namespace tw
