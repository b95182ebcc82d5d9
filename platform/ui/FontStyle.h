#pragma once
// Weight of a whole Text; `<b>` inside rich text switches to bold for a run.

namespace tw {

enum class FontStyle { Normal = 0, Bold = 1 };

}  // namespace tw
