#pragma once
// What the harnesses share: the game's engine as every entry point builds it (shipped settings,
// the build list), kept offline; and the nesting check every JSON input of the game gets (platform/json/JsonDepth.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/json/JsonDepth.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw::fuzz {

// An engine on the shipped content with a memory preference store. Nothing goes out: the network
// reads not reachable and the development server stays down, so an input reaches only the code
// it names and the run does not depend on the machine.
inline std::unique_ptr<Engine> OfflineEngine() {
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  auto engine = std::make_unique<Engine>(std::move(options));
  engine->settings().LoadFile(engine->contentDir() / "settings.json");
  engine->settings().ApplyOverride("net.reachable=false");
  engine->settings().ApplyOverride("server.selfHost=false");
  engine->scenes().LoadBuildList();
  return engine;
}

// Log lines stay in memory only: a run writes millions of them.
inline void QuietLog() { Log::SetEchoToStderr(false); }

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tw::fuzz
