#pragma once
// Base of every drawn UI element: a colour, whether it catches pointer hits, and the tint a
// Selectable applies for its pressed / disabled looks. Subclasses append their quads to a UIDrawList.

#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace tw {

class UIDrawList;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();  // multiplied with the tint and any texture
  bool raycastTarget = true;     // whether UIHitTest can return this graphic

  // The rect the graphic covers, screen pixels; an empty rect without a RectTransform.
  Rect ScreenRect() const;
  RectTransform* rectTransform() const;

  // Tint set by an interactive control (multiplied into the colour when drawn).
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // The colour the graphic is drawn with.
  Color drawColor() const;

  // Appends this graphic's geometry for the given screen rect. Main thread, during UI drawing.
  virtual void Draw(UIDrawList& list, const Rect& rect) const;

  // Lists the fields every graphic has; subclasses call it from their own Reflect.
  template <class T>
  static void ReflectGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }
  static void Reflect(TypeBuilder<Graphic>& t) { ReflectGraphic(t); }

 private:
  Color tint_ = Color::white();
};

}  // namespace tw
