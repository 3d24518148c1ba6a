// A screen element's entrance or attention animation, chosen in the template:
// slide in from a side, zoom in or out, pulse, spin, fade, sweep across,
// wiggle, or swing a panel in. Each activation puts the element in the start
// pose of its type and, with autoPlay, plays it; no game code drives it.
//
// Motion is stepped per frame: every speed is an amount per frame (canvas
// units, scale units, degrees or alpha units), and every add-speed grows that
// step per second of real time, after the frame's step. Real time, so that a
// screen still animates while an advert holds game time at 0.
//
// The rest pose (anchored position, rect size, scale) is captured once, when
// the element is created; a later layout change does not move the target.
#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class UIAnimation : public engine::Component {
 public:
  enum class AnimationType {
    None = 0,
    MoveLeftIn = 1,
    MoveRightIn = 2,
    MoveTopIn = 3,
    MoveBottomIn = 4,
    ZoomIn = 5,
    ZoomOut = 6,
    Bounce = 7,
    RotateZ = 8,
    Forward = 9,
    Alpha = 10,
    Gravity = 11,
    RotateY = 12,
    MoveX = 13,
    RotatePPZ = 14,
    Bubble = 15,
    RotateIn = 16,
  };
  // Bounce is never entered; it keeps its number so stored values stay valid.
  enum class AnimationState { Start = 0, Play = 1, Bounce = 2, Ended = 3 };

  AnimationType animtype = AnimationType::MoveLeftIn;
  float movespeed = 50;
  float addspeed = 0;
  float rotateangle = 0;
  int32_t rotatecount = 0;
  float rotatespeed = 0;
  float rotateaddspeed = 0;
  float bouncesize = 0;
  int32_t bouncecount = 0;
  engine::Handle<engine::Node> panel;  // RotateIn: the panel that swings in
  engine::Handle<engine::Node> swing;  // RotateIn: shown during the swing, hidden at its end
  float alphspeed = 0;
  float alphaddspeed = 0;
  float scalespeed = 0;
  float scaleaddspeed = 0;
  float bouncespeed = 0;
  float bounceaddspeed = 0;
  bool isloop = false;
  bool autoPlay = false;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("animtype", &UIAnimation::animtype);
    t.field("movespeed", &UIAnimation::movespeed);
    t.field("addspeed", &UIAnimation::addspeed);
    t.field("rotateangle", &UIAnimation::rotateangle);
    t.field("rotatecount", &UIAnimation::rotatecount);
    t.field("rotatespeed", &UIAnimation::rotatespeed);
    t.field("rotateaddspeed", &UIAnimation::rotateaddspeed);
    t.field("bouncesize", &UIAnimation::bouncesize);
    t.field("bouncecount", &UIAnimation::bouncecount);
    t.field("panel", &UIAnimation::panel);
    t.field("swing", &UIAnimation::swing);
    t.field("alphspeed", &UIAnimation::alphspeed);
    t.field("alphaddspeed", &UIAnimation::alphaddspeed);
    t.field("scalespeed", &UIAnimation::scalespeed);
    t.field("scaleaddspeed", &UIAnimation::scaleaddspeed);
    t.field("bouncespeed", &UIAnimation::bouncespeed);
    t.field("bounceaddspeed", &UIAnimation::bounceaddspeed);
    t.field("isloop", &UIAnimation::isloop);
    t.field("autoPlay", &UIAnimation::autoPlay);
  }

  // Captures the rest pose and the starting speeds.
  void initSrcData();
  // Starts playing from the current pose.
  void StartPlay();
  // Changes the type and applies its start pose (and starts, with autoPlay).
  void SetAnimData(AnimationType t);
  bool GetAnimIsDone() const { return isplaydone; }
  AnimationState GetState() const { return state; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  // The start pose of the type, then a start when autoPlay is set.
  void OnActivate();
  // Restores the speeds and enters Play.
  void Begin();
  // One frame of the current type. False for the types without motion;
  // otherwise `done` tells whether the animation finished this frame.
  bool Step(bool& done);
  bool StepSlide(int axis, float direction);
  // The two frames after a slide has arrived, in which nothing visibly moves.
  bool Settle();
  bool StepZoom(float direction);
  bool StepBounce();
  bool StepRotateZ();
  bool StepRotatePPZ();
  bool StepRotateIn();
  bool StepAlpha();
  bool StepMoveX();
  float Grow(float speed, float addSpeed) const;
  engine::Vec2 Rest() const { return {srcposx, srcposy}; }

  engine::Handle<engine::RectTransform> recttransform;
  engine::Handle<engine::Graphic> colorobj;
  float srcposx = 0, srcposy = 0;
  float srcrectw = 0, srcrecth = 0;
  float srcscalex = 1, srcscaley = 1, srcscalez = 1;
  float _mvoespeed = 0, _rotatespeed = 0, _alphspeed = 0, _scalespeed = 0, _bouncespeed = 0;
  int32_t _bouncestep = 0;
  int32_t bounncstep = 0, bounceiter = 0;
  int32_t rotateppzstep = 0, rotateppziter = 0;
  AnimationState state = AnimationState::Start;
  bool isstart = false;
  bool isplaydone = false;
  bool _initdata = false;
};
