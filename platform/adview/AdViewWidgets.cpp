/*
 * Builds UI objects in layers: a button is a panel with a label on it, a panel or a label is a box
 * with one drawing component, and a box is a new object that is parented and then placed. Geometry
 * passes from a Place into a RectTransform through SetPlace. The builders return references to
 * objects that live in the engine, so a caller that keeps one holds it in a Ref.
 */
#include "platform/adview/AdViewWidgets.h"

#include "platform/ui/Canvas.h"

namespace tw::adview {

void SetPlace(RectTransform& rect, const Place& place) {
  rect.anchorMin = place.anchorMin;
  rect.anchorMax = place.anchorMax;
  rect.pivot = place.pivot;
  rect.anchoredPosition = place.position;
  rect.sizeDelta = place.size;
}

GameObject& MakeCanvas(Engine& engine, const std::string& name, int sortingOrder, Vector2 reference) {
  GameObject* root = engine.CreateGameObject(name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->referenceResolution = reference;
  canvas->matchWidthOrHeight = 0.5f;
  SetPlace(*root->AddComponent<RectTransform>(), Place::Fill());
  // Scene loads leave the canvas standing, so whoever made it has to destroy it, as BannerLayer's
  // destructor does.
  engine.DontDestroyOnLoad(root);
  return *root;
}

GameObject& MakeBox(GameObject& parent, const std::string& name, const Place& place) {
  GameObject* box = parent.engine().CreateGameObject(name);
  box->transform().SetParent(&parent.transform(), false);
  SetPlace(*box->AddComponent<RectTransform>(), place);
  return *box;
}

Image& MakePanel(GameObject& parent, const std::string& name, const Place& place, Color color,
                 const std::string& sprite, bool blocksTaps) {
  auto* image = MakeBox(parent, name, place).AddComponent<Image>();
  image->color = color;
  image->sprite = sprite;
  image->raycastTarget = blocksTaps;
  return *image;
}

Text& MakeLabel(GameObject& parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
                TextAnchor alignment, Color color, bool bold) {
  auto* label = MakeBox(parent, name, place).AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // A label lies over the face of its button; if it caught taps, they would not reach the button.
  label->raycastTarget = false;
  return *label;
}

Button& MakeButton(GameObject& parent, const std::string& name, const Place& place, const std::string& label,
                   Color color, int fontSize) {
  // The face keeps MakePanel's default of catching taps. Image and Button share one object, so a
  // caller can restyle the face through the button's gameObject().
  Image& face = MakePanel(parent, name, place, color, "rounded");
  auto* button = face.gameObject().AddComponent<Button>();
  MakeLabel(face.gameObject(), "Label", Place::Fill(), label, fontSize, TextAnchor::MiddleCenter, Color::white(), true);
  return *button;
}

}  // namespace tw::adview
