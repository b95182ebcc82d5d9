#pragma once
// The models scene data names in MeshRenderer.model. Primitives: "cube", "sphere", "cylinder",
// "capsule", "cone", "plane" (10 x 10, 11 x 11 vertices), "quad", "ring". Composed: "boat_speed",
// "boat_fishing", "boat_sail", "boat_traffic", "boat_tug", "fisherman", "rod", "fish_tuna",
// "fish_salmon", "fish_cod", "fish_shark", "fish_gold", "island", "palm", "tree", "rock", "pier",
// "buoy", "lighthouse", "house", "crate", "barrel", "tractor", "seagull", "cloud"; the farm's: "farmer",
// "farmer_seated", "farmer_sowing", "plough", "harrow", "disc", "seed_drill", "drill_rotor",
// "watering_machine", "sprayer", "wheat_cutter", "cutter_reel", "pickup", "wheat_stalk", "furrow",
// "stubble", "field_soil", "barn", "hay_bale", "fence". Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Model.h"

namespace tw {

class ModelLibrary {
 public:
  // The model of that name (built on first use), or nullptr for an unknown name.
  static std::shared_ptr<const Model> Find(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace tw
