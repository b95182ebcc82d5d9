#pragma once
// Memory tiers of the device profile, from the graphics memory the device reports.

namespace tw {

enum class RamType { _2GB = 0, _3GB = 1, _4GB = 2, _6GB = 3, _8GB = 4, _12GB = 5 };

}  // namespace tw
