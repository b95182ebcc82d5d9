#pragma once
// Which corner a SettingUIScale element is anchored towards, choosing how its scale is nudged.

namespace tw {

enum class ScaleType { BottomLeft = 0, TopRight = 1 };

}  // namespace tw
