/*
 * Turns swipes into a target position and eases the scroll view toward it. InitPageArray fixes the
 * page count and positions once, in onStart. After that a finished drag or SetCurrentPageIndex
 * only picks a new target, and onUpdate does the moving whenever no drag is under way. Page
 * changes asked for before onStart are refused, because pageCount is still 0.
 */
#include "ui/scroll_page_tool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

void ScrollPageTool::onCreate() {
  scrollRect = node().getComponent<engine::ScrollView>();
  if (!scrollRect) engine::log::warn("ScrollPageTool on %s: no ScrollView on its node; it pages nothing", node().path().c_str());
}

void ScrollPageTool::onStart() { InitPageArray(); }

void ScrollPageTool::InitPageArray() {
  items.clear();
  pageArray.clear();
  if (engine::Node* grid = uUIGrid.get())
    for (size_t i = 0; i < grid->childCount(); ++i) items.emplace_back(grid->child(i));
  else
    engine::log::warn("ScrollPageTool on %s: uUIGrid is not set; there are no pages", node().path().c_str());
  pageCount = static_cast<int32_t>(items.size());
  // One page has no spacing to spread over: it lies at 0.
  float spacing = pageCount > 1 ? 1.0f / static_cast<float>(pageCount - 1) : 0.0f;
  // Five pages lie at 0, 0.25, 0.5, 0.75 and 1.
  for (int32_t i = 0; i < pageCount; ++i) pageArray.push_back(static_cast<float>(i) * spacing);
}

void ScrollPageTool::onUpdate() {
  engine::ScrollView* view = scrollRect.get();
  if (isDrag || !view) return;
  // The share of the remaining gap to close in this frame. The cap makes a long frame land on the
  // page instead of passing it: at speed 8, a frame of 0.2 s would give 1.6.
  float t = std::min(1.0f, scrollSpeed * time().realDelta);
  float current = view->horizontalNormalizedPosition();
  view->setHorizontalNormalizedPosition(current + (targetPagePosition - current) * t);
}

void ScrollPageTool::OnBeginDrag(const engine::UiPointerEvent& e) {
  isDrag = true;
  // Where the finger went down, not where the drag was recognised a few
  // pixels later: the swipe a player makes is measured from the press.
  startMouse_x = e.pressPosition.x;
}

void ScrollPageTool::OnEndDrag(const engine::UiPointerEvent& e) {
  isDrag = false;
  endMouse_x = e.position.x;
  float d = endMouse_x - startMouse_x;
  if (std::fabs(d) <= kSwipePixels) return;  // the view glides back to the current page
  // A finger moving right pulls the content right, which brings up the page on the left.
  if (d > 0) ToLeft();
  else ToRight();
}

void ScrollPageTool::ToLeft() {
  if (currentPage < 1) return;
  --currentPage;
  targetPagePosition = pageArray[static_cast<size_t>(currentPage)];
}

void ScrollPageTool::ToRight() {
  // With no pages the limit is -1, so this also returns before pageArray is indexed.
  if (currentPage >= pageCount - 1) return;
  ++currentPage;
  targetPagePosition = pageArray[static_cast<size_t>(currentPage)];
}

void ScrollPageTool::SetCurrentPageIndex(int32_t index) {
  if (index < 0 || index >= pageCount) {
    engine::log::warn("ScrollPageTool on %s: there is no page %d of %d; the page stays %d", node().path().c_str(), index,
                      pageCount, currentPage);
    return;
  }
  currentPage = index;
  targetPagePosition = pageArray[static_cast<size_t>(index)];
}
