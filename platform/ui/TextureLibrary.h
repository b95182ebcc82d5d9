#pragma once
// Textures by key, per engine: downloaded pictures stored by game code and the procedural sprites
// ("white", "rounded", "circle", "ring", "arrow", "star", "check", "gradient", and "stars": five stars
// in a row, 320 x 64) made on first use.
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/ui/Texture2D.h"

namespace tw {

class TextureLibrary final : public EngineService {
 public:
  explicit TextureLibrary(Engine&) {}

  // Stores (or replaces) a texture under `key`; a null texture removes the key.
  void Set(const std::string& key, std::shared_ptr<Texture2D> texture);
  // The texture stored under `key`, else the procedural sprite of that name, else nullptr.
  std::shared_ptr<Texture2D> Find(const std::string& key);
  // Whether `name` is one of the built-in procedural sprites.
  static bool IsProceduralSprite(const std::string& name);

  static TextureLibrary& Of(Engine& engine) { return engine.GetService<TextureLibrary>(); }

 private:
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

}  // namespace tw
