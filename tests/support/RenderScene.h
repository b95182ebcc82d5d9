#pragma once
// The tiny scene the rendering and window tests draw: a camera looking at a red unlit cube over a
// dark blue background, a second camera facing away (green, drawn first), and a yellow "HELLO" label
// in the top-left corner.

#include "platform/runtime/TypeRegistry.h"

namespace tw::test {

inline Json TinyScene() {
  return Json::parse(R"({"objects": [
    {"name": "Camera", "position": [0, 0, -5], "components": [
      {"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0, 0, 0.5, 1], "depth": 1}}]},
    {"name": "Away", "position": [0, 0, -5], "rotation": [0, 180, 0], "components": [
      {"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0, 1, 0, 1], "depth": 0}}]},
    {"name": "Box", "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": [1, 0, 0, 1], "unlit": true, "receiveFog": false}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "anchoredPosition": [20, -20], "sizeDelta": [400, 120]}},
        {"type": "Text", "fields": {"text": "<b>HELLO</b>", "fontSize": 80, "color": [1, 1, 0, 1]}}]}]}
  ]})");
}

}  // namespace tw::test
