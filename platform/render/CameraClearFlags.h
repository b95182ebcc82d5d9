#pragma once
// What a camera draws behind the scene.

namespace tw {

enum class CameraClearFlags { Skybox = 0, SolidColor = 1 };

}  // namespace tw
