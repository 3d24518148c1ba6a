// Tweens of UI values on the tween module: an image's fill, a graphic's colour
// and alpha, a group's alpha, a text from one string to another, a layout
// rectangle's anchored position and size, a slider's value. Each has the
// widget as its target, so it stops when the widget is destroyed.
//
//   tween::fillAmount(mask, 1 - progress * 0.01f, 0.5f);
//   tween::text(label, "100%", 0.5f);
#pragma once

#include <string>

#include "engine/tween/tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class UiImage;
class RectTransform;
class Slider;
class Text;

namespace tween {

Tween fillAmount(UiImage* image, float to, float duration);
Tween color(Graphic* graphic, Rgba to, float duration);
// Alpha only; the colour's other channels stay.
Tween fade(Graphic* graphic, float alpha, float duration);
Tween fade(CanvasGroup* group, float alpha, float duration);
// The end text replaces the start text from the left, rich-text tags kept whole.
Tween text(Text* text, std::string to, float duration);
Tween anchorPos(RectTransform* rect, Vec2 to, float duration);
Tween anchorPosBy(RectTransform* rect, Vec2 change, float duration);
Tween sizeDelta(RectTransform* rect, Vec2 to, float duration);
// Through setValue, so listeners hear every step.
Tween value(Slider* slider, float to, float duration);

}  // namespace tween
}  // namespace engine
