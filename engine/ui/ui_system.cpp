/*
 * Flattens the enabled canvases into one item list and serves both drawing and pointer input from
 * it. collect orders the canvases and sends visit down each tree, which places elements, passes
 * clip, alpha and press scale on to children, and appends visible graphics in draw order.
 * fillDrawList reads that list forwards to emit triangles, and hitTest reads it backwards to find
 * the topmost target. handlePointer turns pointer samples into events and keeps the press in
 * progress in members between calls. The list left by render is what uiEvents hits in the
 * following frame.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/window.h"
#include "engine/platform/window_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_kinds.h"

namespace engine {

namespace {

// Disjoint inputs give an inverted rectangle, which counts as empty: spans 0..10 and 20..30 yield
// x0 = 20, x1 = 10, and clipContains then rejects every point.
ClipRect intersect(const ClipRect& a, const ClipRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool clipContains(const ClipRect& c, Vec2 p) { return p.x >= c.x0 && p.x <= c.x1 && p.y >= c.y0 && p.y <= c.y1; }

// Twice the signed area of triangle a, b, p: positive when p lies to the left of the line from a
// to b, negative to the right, zero on it.
float cross2(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex quad of either winding (edges count as inside). A quad of no
// area (an element scaled to 0 while it pops up) contains nothing.
bool inQuad(const Vec2 q[4], Vec2 p) {
  float area2 = cross2(q[0], q[1], q[2]) + cross2(q[0], q[2], q[3]);
  if (std::fabs(area2) < 1e-6f) return false;
  bool anyPos = false, anyNeg = false;
  for (int i = 0; i < 4; ++i) {
    float c = cross2(q[i], q[(i + 1) % 4], p);
    anyPos |= c > 0;
    anyNeg |= c < 0;
  }
  // A point on an edge line gives c == 0 and sets neither flag. Only mixed signs put the point
  // outside, which is why the winding does not matter.
  return !(anyPos && anyNeg);
}

// Keeps climbing after a match, so with nested canvases the outermost one decides the render mode.
Canvas* topCanvas(const Node& node) {
  Canvas* top = nullptr;
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* c = n->getComponent<Canvas>()) top = c;
  return top;
}

void scanForCanvases(Node& node, UiSystem& ui) {
  if (!node.activeInHierarchy()) return;
  if (Canvas* c = node.getComponent<Canvas>(); c && c->isActiveAndEnabled()) {
    ui.addCanvas(c);
    // visit walks the whole subtree of a canvas, so the scan need not look below it.
    return;
  }
  for (const auto& child : node.children()) scanForCanvases(*child, ui);
}

}  // namespace

UiSystem::UiSystem() = default;

// Adding a canvas twice has no effect. Its position in the list is kept and settles ties in
// sortOrder.
void UiSystem::addCanvas(Canvas* canvas) {
  for (const auto& h : canvases_)
    if (h.get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiSystem::removeCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return !h || h.get() == canvas; });
}

// On a screen-space canvas world coordinates already are window pixels. On a world canvas the
// point is projected, and a result of false leaves out unwritten.
bool UiSystem::toScreen(const Mat4& m, Vec2 local, bool world, Vec2& out) const {
  Vec3 p = m.transformPoint({local.x, local.y, 0});
  if (!world) {
    out = {p.x, p.y};
    return true;
  }
  if (!camera_) return false;
  Vec3 s = projection_(p);
  if (!(s.z > camera_->nearPlane)) return false;  // behind the camera
  out = {s.x, s.y};
  return true;
}

void UiSystem::followWindow(Scene& scene) {
  // A size set by hand wins over the window. A window reporting a zero side leaves the last usable
  // size in place.
  if (screenSet_) return;
  if (auto* windows = scene.system<WindowSystem>()) {
    Vec2i size = windows->window().drawableSize();
    if (size.x > 0 && size.y > 0) screenSize_ = {static_cast<float>(size.x), static_cast<float>(size.y)};
  }
}

void UiSystem::collect(Scene& scene) {
  // uiEvents compares this with its own frame: a layout collected in frame 41 serves the pointer
  // of frame 42 without another collect.
  collectedFrame_ = scene.time().frame;
  followWindow(scene);
  if (!scanned_) {
    scanned_ = true;
    for (const auto& root : scene.roots()) scanForCanvases(*root, *this);
  }
  items_.clear();
  std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h || !h->isActiveAndEnabled(); });
  std::vector<Canvas*> order;
  order.reserve(canvases_.size());
  for (const auto& h : canvases_) order.push_back(h.get());
  // World canvases come first whatever their sortOrder: a world canvas of 5 and screen canvases of
  // 0 and -1 are drawn as world, -1, 0. The stable sort keeps list order for equals.
  std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    bool aw = a->renderMode == Canvas::RenderMode::WorldSpace, bw = b->renderMode == Canvas::RenderMode::WorldSpace;
    if (aw != bw) return aw;
    return a->sortOrder < b->sortOrder;
  });
  // Only world canvases need the camera, and finding it walks the whole scene.
  bool anyWorld = !order.empty() && order.front()->renderMode == Canvas::RenderMode::WorldSpace;
  camera_ = anyWorld ? Camera::main(scene) : nullptr;
  if (camera_) projection_ = camera_->screenProjection(screenSize_);
  for (Canvas* canvas : order) {
    if (!canvas->node().getComponent<RectTransform>()) continue;
    // Must precede visit, which takes the root's rectangle as it stands instead of laying it out.
    canvas->updateScreen(screenSize_);
    State state;
    state.world = canvas->renderMode == Canvas::RenderMode::WorldSpace;
    if (state.world && !camera_) continue;  // nothing to project through
    visit(canvas->node(), state, true);
  }
}

// Handles a node before its children, since they need its final rectangle and must be drawn over
// it. The state is copied for the children, so nothing leaks to siblings. Inactive nodes drop out
// with their whole subtree.
void UiSystem::visit(Node& node, const State& state, bool isRoot) {
  if (!node.activeSelf()) return;
  RectTransform* rt = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  Selectable* selectable = nullptr;
  LayoutGroup* layoutGroup = nullptr;
  ContentSizeFitter* fitter = nullptr;
  bool mask = false;
  for (const auto& c : node.components()) {
    Component* comp = c.get();
    uint32_t kinds = uikind::of(*comp);
    if (!kinds) continue;
    // Taken before the enabled check, so a disabled RectTransform still places its element, while
    // the other roles count only when enabled. The first component of each role wins.
    if (!rt && (kinds & uikind::kRect)) rt = static_cast<RectTransform*>(comp);
    if (!comp->enabled()) continue;
    if (!graphic && (kinds & uikind::kGraphic)) graphic = static_cast<Graphic*>(comp);
    if (!group && (kinds & uikind::kCanvasGroup)) group = static_cast<CanvasGroup*>(comp);
    if (!selectable && (kinds & uikind::kSelectable)) selectable = static_cast<Selectable*>(comp);
    if (!layoutGroup && (kinds & uikind::kLayoutGroup)) layoutGroup = static_cast<LayoutGroup*>(comp);
    if (!fitter && (kinds & uikind::kFitter)) fitter = static_cast<ContentSizeFitter*>(comp);
    mask = mask || (kinds & uikind::kMask);
  }
  if (!rt) return;  // not a UI element: nothing below it is laid out either
  if (!isRoot) {
    // The fitter goes first so that the placement after it works from the size it chose.
    if (fitter) fitter->fit(*rt, state.parentRect);
    rt->applyLayout(state.parentRect);
  }
  UiRect rect = isRoot ? rt->rect() : rt->rectFor(state.parentRect);
  // Runs before the children are visited, so that their own layout pass picks up what the group
  // assigned.
  if (layoutGroup) layoutGroup->arrange(rect);

  State child = state;
  child.parentRect = rect;
  if (group) {
    // Alpha multiplies down the tree: a group of 0.5 inside one of 0.5 draws at 0.25. Blocking can
    // only be switched off on the way down. Both also affect a graphic on the group's own node.
    child.alpha *= group->alpha;
    child.blocks = child.blocks && group->blocksRaycasts;
  }
  const Mat4& m = node.localToWorld();
  if (selectable) {
    selectable->updateLook();
    float s = selectable->visualScale();
    Vec2 pivot;
    if (s != 1 && toScreen(m, {0, 0}, state.world, pivot)) {
      // Adds a scale of s about the pivot's current pixel q to the inherited one. With no
      // inherited scale, pivot x = 100 and s = 0.9, the offset is 100 + (0 - 100) * 0.9 = 10: x =
      // 100 stays put and x = 200 moves to 190.
      Vec2 q = state.visual.apply(pivot);
      child.visual.scale = state.visual.scale * s;
      child.visual.offset = q + (state.visual.offset - q) * s;
    }
  }

  bool needQuad = (graphic && graphic->isActiveAndEnabled()) || mask;
  // The pressed scale is only a look: hits use the rectangle as laid out, so a
  // press near a button's edge still clicks once the button has shrunk.
  Vec2 quad[4], hitQuad[4];
  bool onScreen = false;
  if (needQuad) {
    const Vec2 corners[4] = {rect.min(), {rect.x + rect.width, rect.y}, rect.max(), {rect.x, rect.y + rect.height}};
    onScreen = true;
    for (int i = 0; i < 4 && onScreen; ++i) {
      // One corner that cannot be projected takes the whole element off screen; quads are not cut
      // at the near plane.
      onScreen = toScreen(m, corners[i], state.world, hitQuad[i]);
      quad[i] = child.visual.apply(hitQuad[i]);
    }
  }
  ClipRect bounds;
  if (onScreen) {
    // Clips are axis-aligned, so a rotated element is reduced to the box around its corners, also
    // when it acts as a mask.
    bounds = {quad[0].x, quad[0].y, quad[0].x, quad[0].y};
    for (const Vec2& p : quad) {
      bounds.x0 = std::min(bounds.x0, p.x);
      bounds.y0 = std::min(bounds.y0, p.y);
      bounds.x1 = std::max(bounds.x1, p.x);
      bounds.y1 = std::max(bounds.y1, p.y);
    }
  }
  if (graphic && graphic->isActiveAndEnabled() && onScreen) {
    // A graphic wholly outside the clip gets no item, so it is neither drawn nor hit. Its children
    // are still visited, as they may lie outside its rectangle.
    ClipRect visible = intersect(bounds, state.clip);
    if (visible.x0 <= visible.x1 && visible.y0 <= visible.y1) {
      bool hittable = graphic->raycastTarget && child.blocks;
      Item item{
          graphic,      graphic->objectId(), rect,     m,           state.clip,
          child.visual, child.alpha,         hittable, state.world, {hitQuad[0], hitQuad[1], hitQuad[2], hitQuad[3]}};
      items_.push_back(item);
    }
  }
  // Only children are clipped; the node's own graphic used the inherited clip. An off-screen mask
  // passes on an inverted rectangle, which stays empty through any further intersect.
  if (mask) child.clip = onScreen ? intersect(child.clip, bounds) : ClipRect{0, 0, -1, -1};
  for (size_t i = 0; i < node.childCount(); ++i) visit(*node.child(i), child, false);
}

void UiSystem::layout(Scene& scene) { collect(scene); }

void UiSystem::buildDrawList(Scene& scene) {
  collect(scene);
  fillDrawList(scene);
}

void UiSystem::fillDrawList(Scene& scene) {
  UiDrawList* target = target_;
  // The explicit target comes first, then the renderer's list, then own_. filled_ remembers the
  // choice for drawList.
  if (!target)
    if (Renderer* renderer = scene.system<Renderer>()) target = &renderer->uiDrawList();
  UiDrawList& list = target ? *target : own_;
  filled_ = &list;
  list.clear();
  for (const Item& item : items_) {
    item.graphic->buildMesh(item.rect, scratch_);
    if (scratch_.indices.empty()) continue;
    scratchVertices_.clear();
    bool ok = true;
    for (const UiVertex& v : scratch_.vertices) {
      UiVertex out = v;
      // Mesh vertices are projected one by one, and a single failure drops the whole graphic, so
      // no partial triangles reach the list.
      if (!toScreen(item.toWorld, v.position, item.world, out.position)) {
        ok = false;
        break;
      }
      out.position = item.visual.apply(out.position);
      out.color.a *= item.alpha;
      scratchVertices_.push_back(out);
    }
    if (!ok) continue;
    list.addTriangles(item.graphic->texture(), item.clip, scratchVertices_.data(), scratchVertices_.size(),
                      scratch_.indices.data(), scratch_.indices.size());
  }
}

Node* UiSystem::hitTest(Vec2 pixel) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // The id check must come before the graphic pointer is used, because the widget may have been
    // destroyed since the list was built.
    if (!it->hittable || !clipContains(it->clip, pixel) || !Tracked::alive(it->id)) continue;
    if (inQuad(it->quad, pixel)) return &it->graphic->node();
  }
  return nullptr;
}

bool UiSystem::screenToLocal(const RectTransform& rt, Vec2 pixel, Vec2& local) const {
  Canvas* canvas = topCanvas(rt.node());
  if (canvas && canvas->renderMode == Canvas::RenderMode::WorldSpace) {
    Scene* scene = rt.node().scene();
    Camera* camera = scene ? Camera::main(*scene) : nullptr;
    if (!camera) return false;
    // Intersects the pixel's ray with the element's plane at t = dot(origin - ray.origin, normal)
    // / denom. A ray parallel to the plane or a plane behind the ray's start gives false.
    Ray ray = camera->screenPointToRay(pixel, screenSize_);
    Vec3 normal = rt.node().forward(), origin = rt.node().position();
    float denom = dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return false;
    float t = dot(origin - ray.origin, normal) / denom;
    if (t < 0) return false;
    Vec3 p = rt.node().inverseTransformPoint(ray.origin + ray.direction * t);
    local = {p.x, p.y};
    return true;
  }
  Vec3 p = rt.node().inverseTransformPoint({pixel.x, pixel.y, 0});
  local = {p.x, p.y};
  return true;
}

// Climbs from the hit node to the nearest one with an enabled handler for at least one of the
// bits, so a label inside a button resolves to the button. A null start returns null.
Node* UiSystem::findHandler(Node* from, uint32_t bits) {
  for (Node* n = from; n; n = n->parent())
    for (const auto& c : n->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<UiEventHandler*>(c.get()); h && (h->uiEventMask() & bits)) return n;
    }
  return nullptr;
}

UiPointerEvent UiSystem::makeEvent(Vec2 position) {
  UiPointerEvent e;
  e.position = position;
  // Measured from lastPosition_, so an event has to be made before that is moved on. A press sets
  // it first and therefore reports a zero delta.
  e.delta = position - lastPosition_;
  e.pressPosition = pressPosition_;
  e.pressed = pressedNode_;
  e.dragging = dragging_;
  e.system = this;
  return e;
}

// Delivers to every matching handler on this one node without climbing further. They share one
// event object, so a change made by one is seen by the next.
void UiSystem::send(Node* target, uint32_t bit, UiPointerEvent& event) {
  if (!target) return;
  // Handlers may add components or destroy things: walk checked handles.
  std::vector<Handle<Component>> handlers;
  for (const auto& c : target->components()) handlers.emplace_back(c.get());
  for (const auto& h : handlers) {
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<UiEventHandler*>(c);
    if (!handler || !(handler->uiEventMask() & bit)) continue;
    switch (bit) {
      case ui_event::kPointerDown:
        handler->onPointerDown(event);
        break;
      case ui_event::kPointerUp:
        handler->onPointerUp(event);
        break;
      case ui_event::kClick:
        handler->onPointerClick(event);
        break;
      case ui_event::kInitializeDrag:
        handler->onInitializeDrag(event);
        break;
      case ui_event::kBeginDrag:
        handler->onBeginDrag(event);
        break;
      case ui_event::kDrag:
        handler->onDrag(event);
        break;
      case ui_event::kEndDrag:
        handler->onEndDrag(event);
        break;
      default:
        break;
    }
  }
}

// Press, movement and release are handled in that order within one sample, so a tap that goes down
// and up in a single frame still gets its down, up and click.
void UiSystem::handlePointer(const UiPointer& pointer) {
  Vec2 p = pointer.position;
  if (pointer.pressed) {
    if (pressing_) {
      // The release of the last press never arrived (focus lost): end it without a click.
      eligibleForClick_ = false;
      // Released at the last known position, this sample causes no drag step. It has pressed
      // unset, so the nested call goes no deeper.
      UiPointer end{lastPosition_, false, false, true};
      handlePointer(end);
    }
    Node* hit = hitTest(p);
    // A press over nothing is tracked as well: its targets are null and send ignores them, but
    // pressHit_ stays false, so the UI does not claim the pointer.
    pressing_ = true;
    dragging_ = false;
    pressHit_ = hit != nullptr;
    pressPosition_ = lastPosition_ = p;
    pressedNode_ = hit;
    Node* down = findHandler(hit, ui_event::kPointerDown);
    // Without a pointer-down handler the click handler becomes the press target, since the release
    // compares against this node before it clicks.
    pressTarget_ = down ? down : findHandler(hit, ui_event::kClick);
    eligibleForClick_ = true;
    dragTarget_ = findHandler(hit, ui_event::kBeginDrag | ui_event::kDrag | ui_event::kEndDrag);
    UiPointerEvent e = makeEvent(p);
    send(dragTarget_.get(), ui_event::kInitializeDrag, e);
    send(pressTarget_.get(), ui_event::kPointerDown, e);
  }
  if (!pressing_) return;

  if (p != lastPosition_ || pointer.held) {
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10
    // and starts the drag; the same sample then also sends the first kDrag. When one node is both
    // targets, it keeps its chance of a click.
    if (!dragging_ && dragTarget_ && (p - pressPosition_).length() >= dragThreshold) {
      dragging_ = true;
      UiPointerEvent e = makeEvent(p);
      send(dragTarget_.get(), ui_event::kBeginDrag, e);
      if (pressTarget_ && !(pressTarget_ == dragTarget_)) {
        // The drag takes the press over: the pressed widget lets go without a click.
        send(pressTarget_.get(), ui_event::kPointerUp, e);
        pressTarget_.reset();
        eligibleForClick_ = false;
      }
    }
    if (dragging_ && p != lastPosition_) {
      UiPointerEvent e = makeEvent(p);
      send(dragTarget_.get(), ui_event::kDrag, e);
    }
    lastPosition_ = p;
  }

  if (pointer.released) {
    UiPointerEvent e = makeEvent(p);
    Node* pressTarget = pressTarget_.get();
    if (pressTarget) {
      send(pressTarget, ui_event::kPointerUp, e);
      // Hit-tests again at the release point: a click needs the pointer to come up over the press
      // target or something inside it that has no nearer click handler.
      Node* clickHandler = findHandler(hitTest(p), ui_event::kClick);
      if (eligibleForClick_ && clickHandler == pressTarget) send(pressTarget, ui_event::kClick, e);
    }
    if (dragging_) send(dragTarget_.get(), ui_event::kEndDrag, e);
    // Cleared after the sends, so pointerCapturedByUi still reports the press while the release
    // handlers run.
    pressing_ = dragging_ = eligibleForClick_ = pressHit_ = false;
    pressedNode_.reset();
    pressTarget_.reset();
    dragTarget_.reset();
  }
}

void UiSystem::uiEvents(Scene& scene) {
  UiPointer pointer;
  if (pointerSource_) {
    pointer = pointerSource_();
  } else {
    const Pointer& raw = pointerOf(scene);
    pointer = {raw.position(), raw.pressed(), raw.held(), raw.released()};
  }
  // An ongoing press lets even a sample without flags through, so its movement is still followed.
  if (!pointer.pressed && !pointer.held && !pointer.released && !pressing_) return;  // nothing to hit-test
  // The pointer hits what the last frame drew; only without one is the UI laid out here.
  if (collectedFrame_ + 1 != scene.time().frame) collect(scene);
  handlePointer(pointer);
}

void UiSystem::render(Scene& scene) {
  collect(scene);
  // With nothing to draw it (headless), the layout and hit list are all that is needed.
  if (target_ || scene.system<Renderer>()) fillDrawList(scene);
}

}  // namespace engine
