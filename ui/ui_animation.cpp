/*
 * Runs the chosen animation as a small state machine. onCreate captures the rest pose and the
 * configured speeds, OnActivate sets the start pose, and Begin restores the speeds and enters
 * Play. onUpdate then calls Step, which hands each frame to the method for the type until that
 * reports done. The step methods share `state` and the working speeds; these grow during a run, so
 * every run has to go through Begin.
 */
#include "ui/ui_animation.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace {

float& Axis(engine::Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const engine::Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Reached or passed `target` when moving in `direction` (+1 up the axis, -1 down).
bool Reached(float value, float target, float direction) { return direction > 0 ? value >= target : value <= target; }

}  // namespace

void UIAnimation::onCreate() {
  if (!_initdata) {
    initSrcData();
    _initdata = true;
  }
}

// Has to run before the first OnActivate, which moves the element: read afterwards, the start pose
// would be taken for the rest pose.
void UIAnimation::initSrcData() {
  recttransform = node().getComponent<engine::RectTransform>();
  if (engine::RectTransform* rt = recttransform.get()) {
    engine::UiRect r = rt->rect();
    srcrectw = r.width;
    srcrecth = r.height;
    engine::Vec2 p = rt->anchoredPosition();
    srcposx = p.x;
    srcposy = p.y;
  } else {
    engine::log::warn("UIAnimation on %s: no RectTransform; slides stay where they are", node().path().c_str());
  }
  engine::Vec3 s = node().localScale();
  srcscalex = s.x;
  srcscaley = s.y;
  srcscalez = s.z;
  // On a node with both an image and a text, only the image fades.
  if (auto* image = node().getComponent<engine::UiImage>()) colorobj = image;
  else if (auto* text = node().getComponent<engine::Text>()) colorobj = text;
  // The public speeds are the working values that grow during a run, and these copies are what
  // Begin puts back. A public speed changed after this point is therefore lost at the next Begin.
  _mvoespeed = movespeed;
  _rotatespeed = rotatespeed;
  _alphspeed = alphspeed;
  _scalespeed = scalespeed;
  _bouncespeed = bouncespeed;
  _bouncestep = 0;
}

void UIAnimation::onEnable() { OnActivate(); }

void UIAnimation::SetAnimData(AnimationType t) {
  animtype = t;
  OnActivate();
}

void UIAnimation::OnActivate() {
  engine::RectTransform* rt = recttransform.get();
  switch (animtype) {
    case AnimationType::MoveLeftIn:
    case AnimationType::MoveX:
      // Computed from the captured rest position, not the current one, so repeated activations do
      // not drift. An element 200 wide that rests at x 50 starts at -150.
      if (rt) rt->setAnchoredPosition({srcposx - srcrectw, srcposy});
      break;
    case AnimationType::MoveRightIn:
      if (rt) rt->setAnchoredPosition({srcposx + srcrectw, srcposy});
      break;
    case AnimationType::MoveTopIn:
      if (rt) rt->setAnchoredPosition({srcposx, srcposy + srcrecth});
      break;
    case AnimationType::MoveBottomIn:
      if (rt) rt->setAnchoredPosition({srcposx, srcposy - srcrecth});
      break;
    case AnimationType::ZoomIn:
      node().setLocalScale({0, 0, 0});
      break;
    case AnimationType::ZoomOut:
      node().setLocalScale({srcscalex, srcscaley, srcscalez});
      break;
    case AnimationType::Bounce:
      // Only the counters are reset; the pulse grows from whatever scale the node has now.
      bounncstep = 0;
      bounceiter = 0;
      break;
    case AnimationType::RotateZ:
      node().setLocalEulerAngles({0, 0, 0});
      break;
    case AnimationType::Alpha:
      // Alpha runs on a 0 to 1 scale: 255 keeps the graphic opaque until 254 units are gone.
      if (engine::Graphic* g = colorobj.get()) g->color.a = 255;
      break;
    case AnimationType::RotatePPZ:
      node().setLocalEulerAngles({0, 0, 0});
      rotateppzstep = 0;
      rotateppziter = 0;
      break;
    case AnimationType::RotateIn:
      if (engine::Node* s = swing.get()) s->setActive(true);
      // Reads back as 180, since the node reports angles in [0, 360); StepRotateIn counts down
      // from there.
      if (engine::Node* p = panel.get()) p->setLocalEulerAngles({0, 0, -180});
      break;
    default:
      break;
  }
  if (autoPlay) Begin();
}

void UIAnimation::StartPlay() { Begin(); }

// Leaves the pose and the pulse and wiggle counters alone. Those belong to OnActivate, so a replay
// from the start needs OnActivate first and then this.
void UIAnimation::Begin() {
  movespeed = _mvoespeed;
  rotatespeed = _rotatespeed;
  alphspeed = _alphspeed;
  scalespeed = _scalespeed;
  bouncespeed = _bouncespeed;
  _bouncestep = 0;
  isplaydone = false;
  isstart = true;
  state = AnimationState::Play;
}

void UIAnimation::onUpdate() {
  if (isstart) {
    bool done = false;
    if (!Step(done)) return;  // a type without motion plays for ever
    isplaydone = done;
    isstart = !done;
  } else if (isloop) {
    // A finished loop restarts from its start pose in the next frame.
    OnActivate();
    // With autoPlay set, OnActivate has already done this and the repeat changes nothing. Without
    // it, this call is what restarts the loop. As isstart is also false before the first run, a
    // looping element starts here even when autoPlay is off.
    Begin();
  }
}

bool UIAnimation::Step(bool& done) {
  // The sign is the direction of travel, not the side of entry: an element coming in from the top
  // starts above its rest position and moves down, hence -1 on y.
  switch (animtype) {
    case AnimationType::MoveLeftIn: done = StepSlide(0, +1); return true;
    case AnimationType::MoveRightIn: done = StepSlide(0, -1); return true;
    case AnimationType::MoveTopIn: done = StepSlide(1, -1); return true;
    case AnimationType::MoveBottomIn: done = StepSlide(1, +1); return true;
    case AnimationType::ZoomIn: done = StepZoom(+1); return true;
    case AnimationType::ZoomOut: done = StepZoom(-1); return true;
    case AnimationType::Bounce: done = StepBounce(); return true;
    case AnimationType::RotateZ: done = StepRotateZ(); return true;
    case AnimationType::Alpha: done = StepAlpha(); return true;
    case AnimationType::MoveX: done = StepMoveX(); return true;
    case AnimationType::RotatePPZ: done = StepRotatePPZ(); return true;
    case AnimationType::RotateIn: done = StepRotateIn(); return true;
    // isstart stays true for these types, so GetAnimIsDone stays false and isloop never restarts
    // them.
    default: return false;
  }
}

// Only the growth depends on frame time, the step itself does not: a speed of 50 with an add-speed
// of 30 becomes 50.6 after a frame of 0.02 s.
float UIAnimation::Grow(float speed, float addSpeed) const { return speed + addSpeed * time().realDelta; }

bool UIAnimation::StepSlide(int axis, float direction) {
  engine::RectTransform* rt = recttransform.get();
  // Reports done, so that a run with nothing to move ends instead of staying in progress.
  if (!rt) return true;
  if (state == AnimationState::Play) {
    engine::Vec2 p = rt->anchoredPosition();
    Axis(p, axis) += movespeed * direction;
    // Passing the target counts as arriving. From -150 to a rest at 50 in constant steps of 60,
    // the positions are -90, -30 and 30; the next, 90, is past the target and is replaced by 50.
    if (Reached(Axis(p, axis), Axis(Rest(), axis), direction)) {
      p = Rest();
      state = AnimationState::Ended;
    }
    rt->setAnchoredPosition(p);
    movespeed = Grow(movespeed, addspeed);
  }
  // The settle phase starts in the frame of arrival.
  return state == AnimationState::Ended && Settle();
}

// Uses recttransform unchecked, so it may be called only after StepSlide has found it set.
bool UIAnimation::Settle() {
  // The arrival frame and the one after it return false, and the second frame after arrival
  // reports done. Until then GetState already says Ended while GetAnimIsDone is still false.
  if (_bouncestep >= 2) return true;
  // A third of a step on and a third back both reach the rest position at
  // once from there, so the element stays snapped to it for these two frames.
  recttransform->setAnchoredPosition(Rest());
  movespeed = Grow(movespeed, addspeed);
  ++_bouncestep;
  return false;
}

bool UIAnimation::StepZoom(float direction) {
  // Ended can be met here when the type is switched while a slide is settling and autoPlay is off;
  // the run then finishes without moving anything.
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  engine::Vec3 s = node().localScale();
  float step = scalespeed * direction;
  s = {s.x + step, s.y + step, s.z + step};
  // All three axes take the same step and x alone decides the end, so an uneven scale keeps its
  // differences until the final snap.
  bool done = direction > 0 ? s.x >= 1 : s.x <= 0;
  if (done) {
    float end = direction > 0 ? 1.0f : 0.0f;  // a zoom in always ends at 1, whatever the element's own scale
    s = {end, end, end};
    state = AnimationState::Ended;
  }
  node().setLocalScale(s);
  scalespeed = Grow(scalespeed, scaleaddspeed);
  return done;
}

bool UIAnimation::StepBounce() {
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  engine::Vec3 s = node().localScale();
  // Step 0 grows to bouncesize and step 1 shrinks back to 1. From 1 with bouncesize 1.25 and a
  // constant step of 0.1, the scale goes 1.1, 1.2, 1.25, 1.15, 1.05, 1.
  if (bounncstep == 0) {
    s = {s.x + bouncespeed, s.y + bouncespeed, s.z + bouncespeed};
    if (s.x >= bouncesize) {
      s = {bouncesize, bouncesize, bouncesize};
      bounncstep = 1;
    }
  } else {
    s = {s.x - bouncespeed, s.y - bouncespeed, s.z - bouncespeed};
    if (s.x <= 1) {
      s = {1, 1, 1};
      // A pulse counts once the scale is back at 1, so the last one leaves the element at normal
      // size.
      ++bounceiter;
      bounncstep = 0;
    }
  }
  node().setLocalScale(s);
  bouncespeed = Grow(bouncespeed, bounceaddspeed);
  if (bounceiter < bouncecount) return false;
  state = AnimationState::Ended;
  return true;
}

bool UIAnimation::StepRotateZ() {
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  engine::Vec3 e = node().localEulerAngles();
  e.z += rotatespeed;
  // Tested before the angle is written: 350 plus a step of 20 gives 370 here, but once stored it
  // would read back as 10 and the turn would not end.
  bool done = e.z >= 360;
  if (done) {
    e = {0, 0, 0};
    state = AnimationState::Ended;
  }
  node().setLocalEulerAngles(e);
  rotatespeed = Grow(rotatespeed, rotateaddspeed);
  return done;
}

bool UIAnimation::StepRotatePPZ() {
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  // The angle as the node reports it, in [0, 360): a swing below 0 reads as
  // near 360, which is why the falling phase ends at 360 - rotateangle.
  engine::Vec3 e = node().localEulerAngles();
  if (rotateppzstep == 0) {
    e.z += rotatespeed;
    if (e.z >= rotateangle) {
      e.z = rotateangle;
      rotateppzstep = 1;
    }
  } else {
    e.z -= rotatespeed;
    if (e.z <= 360 - rotateangle) {
      e.z = 360 - rotateangle;
      ++rotateppziter;
      rotateppzstep = 0;
    }
  }
  rotatespeed = Grow(rotatespeed, rotateaddspeed);
  // When the count is reached, the angle worked out above is dropped and the node is set upright
  // instead.
  if (rotateppziter < rotatecount) {
    node().setLocalEulerAngles(e);
    return false;
  }
  node().setLocalEulerAngles({0, 0, 0});
  state = AnimationState::Ended;
  return true;
}

bool UIAnimation::StepRotateIn() {
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  engine::Node* p = panel.get();
  if (!p) {
    engine::log::warn("UIAnimation on %s: RotateIn has no panel to swing", node().path().c_str());
    // Ends the run, so the warning appears once per run and not in every frame.
    state = AnimationState::Ended;
    return true;
  }
  engine::Vec3 e = p->localEulerAngles();
  e.z -= rotatespeed;
  rotatespeed = Grow(rotatespeed, rotateaddspeed);
  // With a constant step of 50 the panel goes 180, 130, 80, 30; the next value, -20, ends the
  // swing. It is never written, because it would read back as 340 and the swing would go on.
  if (e.z > 0) {
    p->setLocalEulerAngles(e);
    return false;
  }
  if (engine::Node* s = swing.get()) s->setActive(false);
  p->setLocalEulerAngles({0, 0, 0});
  state = AnimationState::Ended;
  return true;
}

bool UIAnimation::StepAlpha() {
  engine::Graphic* g = colorobj.get();
  if (!g) return true;  // nothing to fade, in any state
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  // In the same units as the 255 set at activation: an alphspeed of 5 with no alphaddspeed reaches
  // 0 after 51 frames.
  float a = g->color.a - alphspeed;
  bool done = a <= 0;
  if (done) {
    a = 0;
    state = AnimationState::Ended;
  }
  g->color.a = a;
  alphspeed = Grow(alphspeed, alphaddspeed);
  return done;
}

bool UIAnimation::StepMoveX() {
  engine::RectTransform* rt = recttransform.get();
  if (!rt) return true;
  if (state != AnimationState::Play) return state == AnimationState::Ended;
  engine::Vec2 p = rt->anchoredPosition();
  p.x += movespeed;
  // The sweep ends one width to the right of 0, not at the rest position.
  bool done = p.x >= srcrectw;
  // An element 200 wide that rests at x 0 sweeps from -200 to 200 and stays there until its next
  // activation or loop.
  if (done) {
    p.x = srcrectw;
    state = AnimationState::Ended;
  }
  rt->setAnchoredPosition(p);
  movespeed = Grow(movespeed, addspeed);
  return done;
}
