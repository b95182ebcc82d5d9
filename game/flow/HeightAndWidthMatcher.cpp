/*
 * Solves once for the sizeDelta that makes an image's width equal its parent's height, trying
 * again each frame until an image is found.
 */
#include "game/flow/HeightAndWidthMatcher.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tw {

TW_REGISTER_COMPONENT(HeightAndWidthMatcher);

void HeightAndWidthMatcher::Reflect(TypeBuilder<HeightAndWidthMatcher>& t) {
  t.Field("_image", &HeightAndWidthMatcher::_image).Field("isSetted", &HeightAndWidthMatcher::isSetted);
}

void HeightAndWidthMatcher::Update() {
  if (isSetted) return;
  Image* image = _image ? _image.Get() : GetComponent<Image>();
  if (!image) return;
  image->preserveAspect = true;
  RectTransform* rect = image->GetComponent<RectTransform>();
  Transform* parent = image->transform().parent();
  RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  // With a parent of 400 x 200 and anchors from 0 to 1, the share is 400 and sizeDelta.x becomes
  // -200, giving a width of 200.
  if (rect && parentRect) {
    Vector2 parentSize = parentRect->rectSize();
    // The width is the anchors' share of the parent plus sizeDelta.x; solve for the latter.
    float anchorShare = (rect->anchorMax.x - rect->anchorMin.x) * parentSize.x;
    rect->sizeDelta.x = parentSize.y - anchorShare;
  }
  // Set even when a rect was missing, so the sizing is tried only once.
  isSetted = true;
}

}  // namespace tw
