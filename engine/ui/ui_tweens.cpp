/*
 * Builds tweens that animate one property of a UI widget. Each function passes the widget as the
 * target, plus a getter and a setter that capture a handle by value and so remain usable after the
 * function returns. Once the widget is gone, the getter yields a default value and the setter does
 * nothing.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine::tween {

// Each getter and setter re-reads the widget through a checked handle: the
// tween module stops a tween whose target died, and this keeps it safe anyway.

Tween fillAmount(UiImage* image, float to, float duration) {
  Handle<UiImage> h(image);
  return tween::to<float>(
      image, [h] { return h ? h->fillAmount : 0.0f; },
      [h](const float& v) {
        if (h) h->fillAmount = v;
      },
      to, duration);
}

Tween color(Graphic* graphic, Rgba to, float duration) {
  Handle<Graphic> h(graphic);
  return tween::to<Rgba>(
      graphic, [h] { return h ? h->color : Rgba{}; },
      [h](const Rgba& v) {
        // Writes all four channels, so alongside a fade on the same graphic both tweens write the
        // alpha.
        if (h) h->color = v;
      },
      to, duration);
}

Tween fade(Graphic* graphic, float alpha, float duration) {
  Handle<Graphic> h(graphic);
  return tween::to<float>(
      graphic, [h] { return h ? h->color.a : 0.0f; },
      [h](const float& v) {
        if (h) h->color.a = v;
      },
      alpha, duration);
}

Tween fade(CanvasGroup* group, float alpha, float duration) {
  Handle<CanvasGroup> h(group);
  return tween::to<float>(
      group, [h] { return h ? h->alpha : 0.0f; },
      [h](const float& v) {
        // Reaches everything below the group, because the layout walk multiplies this alpha into
        // its descendants.
        if (h) h->alpha = v;
      },
      alpha, duration);
}

Tween text(Text* text, std::string to, float duration) {
  Handle<Text> h(text);
  // The parameter hides the function name here, so the tween module's text has to be called with
  // its namespace.
  return tween::text(
      text, [h] { return h ? h->text : std::string(); },
      [h](const std::string& v) {
        if (h) h->text = v;
      },
      std::move(to), duration);
}

Tween anchorPos(RectTransform* rect, Vec2 to, float duration) {
  Handle<RectTransform> h(rect);
  return tween::to<Vec2>(
      rect, [h] { return h ? h->anchoredPosition() : Vec2{}; },
      [h](const Vec2& v) {
        if (h) h->setAnchoredPosition(v);
      },
      to, duration);
}

Tween anchorPosBy(RectTransform* rect, Vec2 change, float duration) {
  Handle<RectTransform> h(rect);
  // Takes an offset, not an end point: from (10, 0) a change of (5, 0) leads to (15, 0).
  return tween::by<Vec2>(
      rect, [h] { return h ? h->anchoredPosition() : Vec2{}; },
      [h](const Vec2& v) {
        if (h) h->setAnchoredPosition(v);
      },
      change, duration);
}

Tween sizeDelta(RectTransform* rect, Vec2 to, float duration) {
  Handle<RectTransform> h(rect);
  return tween::to<Vec2>(
      rect, [h] { return h ? h->sizeDelta : Vec2{}; },
      [h](const Vec2& v) {
        // A plain field write is enough, as each layout pass places the rectangle anew.
        if (h) h->sizeDelta = v;
      },
      to, duration);
}

Tween value(Slider* slider, float to, float duration) {
  Handle<Slider> h(slider);
  return tween::to<float>(
      slider, [h] { return h ? h->value() : 0.0f; },
      [h](const float& v) {
        if (h) h->setValue(v);
      },
      to, duration);
}

}  // namespace engine::tween
