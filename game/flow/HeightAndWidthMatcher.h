#pragma once
// Makes an image as wide as its parent is high (keeping its own height and its picture's aspect),
// once, on the first frame the image is there.

#include "platform/runtime/Engine.h"

namespace tw {

class Image;

class HeightAndWidthMatcher : public Component {
 public:
  Ref<Image> _image;      // the image to size; the one on this object when not set
  bool isSetted = false;  // done

  static void Reflect(TypeBuilder<HeightAndWidthMatcher>& t);

  void Update() override;
};

}  // namespace tw
