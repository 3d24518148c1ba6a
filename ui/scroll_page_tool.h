// Turns a horizontal scroll view into pages: a swipe longer than 70 window
// pixels moves one page left or right, and the view glides to the page.
// Sits on the scroll view's node and sees the same drag events; each child
// of uUIGrid is one page, spread evenly over the normalised positions 0..1.
// The glide runs on real time, like the scroll view, so an advert's time
// scale of 0 does not freeze a half-turned page.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_event.h"

class ScrollPageTool : public engine::Component, public engine::UiEventHandler {
 public:
  // A swipe must be longer than this, in window pixels, to turn a page.
  static constexpr float kSwipePixels = 70;

  float scrollSpeed = 8;  // glide rate toward the target page, per second
  engine::Handle<engine::Node> uUIGrid;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("scrollSpeed", &ScrollPageTool::scrollSpeed);
    t.field("uUIGrid", &ScrollPageTool::uUIGrid);
  }

  uint32_t uiEventMask() const override { return engine::ui_event::kBeginDrag | engine::ui_event::kEndDrag; }
  void onBeginDrag(const engine::UiPointerEvent& e) override { OnBeginDrag(e); }
  void onEndDrag(const engine::UiPointerEvent& e) override { OnEndDrag(e); }

  void OnBeginDrag(const engine::UiPointerEvent& e);
  void OnEndDrag(const engine::UiPointerEvent& e);
  void ToLeft();
  void ToRight();
  int32_t GetCurrentPageIndex() const { return currentPage; }
  void SetCurrentPageIndex(int32_t index);
  int32_t GetTotalPages() const { return pageCount; }
  void OnShowCurPages() {}
  float GetTargetPagePosition() const { return targetPagePosition; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void InitPageArray();

  engine::Handle<engine::ScrollView> scrollRect;
  std::vector<float> pageArray;
  float targetPagePosition = 0;
  bool isDrag = false;
  int32_t pageCount = 0;
  int32_t currentPage = 0;
  std::vector<engine::Handle<engine::Node>> items;
  float startMouse_x = 0, endMouse_x = 0;
};
