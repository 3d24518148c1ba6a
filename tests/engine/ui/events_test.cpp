// Hit testing in reverse draw order, blocking, and button clicks from the pointer.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using uitest::UiScene;

TEST(UiHitTest, LaterSiblingsAndChildrenAreHitFirst) {
  UiScene s;  // 1080 x 1920: one canvas unit is one pixel, centre at (540, 960)
  UiImage* back = s.image("Back", {0, 0}, {400, 400});
  UiImage* front = s.image("Front", {100, 0}, {200, 200});
  UiImage* child = s.image("Child", {-150, 0}, {50, 50}, &back->node());
  s.ui->layout(s.scene);
  EXPECT_EQ(s.ui->hitTest({640, 960}), &front->node());
  EXPECT_EQ(s.ui->hitTest({390, 960}), &child->node());
  EXPECT_EQ(s.ui->hitTest({450, 1100}), &back->node());
  EXPECT_EQ(s.ui->hitTest({100, 100}), nullptr);

  // Sibling order is draw order: moving the back image last puts it on top.
  back->node().setAsLastSibling();
  s.ui->layout(s.scene);
  EXPECT_EQ(s.ui->hitTest({640, 960}), &back->node());

  // Rotated elements are hit inside their turned outline; an element scaled to
  // nothing (about to pop up) blocks nothing.
  front->node().setAsLastSibling();
  front->node().setLocalEulerAngles({0, 0, 45});
  s.ui->layout(s.scene);
  EXPECT_EQ(s.ui->hitTest({640, 960 + 130}), &front->node());  // the turned corner pokes up
  EXPECT_EQ(s.ui->hitTest({640 + 95, 960 + 95}), &back->node());  // where the square's corner was
  front->node().setLocalScale({0, 0, 0});
  s.ui->layout(s.scene);
  EXPECT_EQ(s.ui->hitTest({640, 960}), &back->node());
}

TEST(UiHitTest, RaycastTargetGroupsAndMasksDecideWhatBlocks) {
  struct Case {
    const char* name;
    bool raycastTarget;
    bool groupBlocks;
    bool groupInteractable;
    int clicks;
  };
  // A button under a full-screen cover.
  for (Case c : {Case{"cover blocks", true, true, true, 0}, Case{"cover not a target", false, true, true, 1},
                 Case{"group lets through", true, false, true, 1},
                 Case{"non-interactable group still blocks", true, true, false, 0}}) {
    SCOPED_TRACE(c.name);
    UiScene s;
    Button* button = s.button("Button", {0, 0}, {300, 120});
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    UiImage* cover = s.image("Cover", {0, 0}, {1080, 1920});
    cover->raycastTarget = c.raycastTarget;
    auto* group = cover->node().addComponent<CanvasGroup>();
    group->blocksRaycasts = c.groupBlocks;
    group->interactable = c.groupInteractable;
    s.tap({540, 960});
    EXPECT_EQ(clicks, c.clicks);
  }

  // A button clipped away by its parent's mask is not hit where it is invisible.
  UiScene s;
  RectTransform* viewport = s.element("Viewport", {0, 0}, {200, 200});
  viewport->node().addComponent<RectMask>();
  Button* inside = s.button("Inside", {0, 150}, {100, 200}, &viewport->node());
  int clicks = 0;
  inside->onClick.addListener([&] { ++clicks; });
  s.tap({540, 1160});  // on the button, above the viewport
  EXPECT_EQ(clicks, 0);
  s.tap({540, 1055});  // on the button, inside the viewport
  EXPECT_EQ(clicks, 1);
}

TEST(UiButton, ClicksFromScriptedInputThroughTheInputSystem) {
  Scene scene;
  auto* input = scene.addSystem<InputSystem>();
  auto* ui = scene.addSystem<UiSystem>();
  ui->setScreenSize({540, 960});
  Node* canvasNode = scene.createNode("Canvas");
  canvasNode->addComponent<Canvas>();
  Node* b = scene.createNode("Play", canvasNode);
  b->addComponent<RectTransform>()->sizeDelta = {400, 160};  // 200 x 80 pixels at the centre
  b->addComponent<UiImage>();
  auto* button = b->addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });

  ScriptedPointer script(ScriptedPointer::Clock::Frames);
  script.tap(2, {270, 480});                                                // a tap inside: a click
  script.press(4, {270, 480}).release(6, {270, 480});                       // press and release inside: a click
  script.press(8, {270, 480}).move(9, {500, 900}).release(10, {500, 900});  // released outside: none
  script.tap(12, {20, 20});                                                 // outside: none
  input->addScript(script);
  bool sawPressedTint = false;
  int rawPresses = 0;
  for (int i = 0; i < 16; ++i) {
    scene.step(1.0f / 60);
    sawPressedTint |= button->isPressed() && b->getComponent<UiImage>()->tint == button->pressedColor;
    rawPresses += input->pointer().pressed();  // the button took these presses; game code still sees them
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(rawPresses, 4);
  EXPECT_TRUE(sawPressedTint);
  EXPECT_EQ(b->getComponent<UiImage>()->tint, button->normalColor);
}

TEST(UiButton, ListenersRemoveAndOwnersThatDie) {
  UiScene s;
  Button* button = s.button("Button", {0, 0}, {300, 120});
  int a = 0, b = 0, owned = 0;
  ListenerId idA = button->onClick.addListener([&] { ++a; });
  button->onClick.addListener([&] { ++b; });
  Node* ownerNode = s.scene.createNode("Owner");
  button->onClick.addListener(ownerNode, [&] { ++owned; });
  s.tap({540, 960});
  EXPECT_EQ(a + b + owned, 3);

  EXPECT_TRUE(button->onClick.removeListener(idA));
  s.scene.destroy(ownerNode);
  s.idle();
  s.tap({540, 960});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(owned, 1);  // its owner is gone

  // Re-applying a handler after removing all leaves exactly one.
  button->onClick.removeAllListeners();
  button->onClick.addListener([&] { ++a; });
  s.tap({540, 960});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);

  // A listener that removes every listener mid-call stops the others of that call.
  button->onClick.removeAllListeners();
  int later = 0;
  button->onClick.addListener([&] { button->onClick.removeAllListeners(); });
  button->onClick.addListener([&] { ++later; });
  s.tap({540, 960});
  EXPECT_EQ(later, 0);

  // Not interactable: no click.
  button->onClick.addListener([&] { ++later; });
  button->interactable = false;
  s.tap({540, 960});
  EXPECT_EQ(later, 0);
}

TEST(UiHitTest, ScaleTransitionShrinksTheButtonWhilePressed) {
  UiScene s;
  Button* button = s.button("Button", {0, 0}, {200, 200});
  button->transition = Selectable::Transition::Scale;
  button->pressedScale = 0.5f;
  s.press({540, 960});
  s.ui->buildDrawList(s.scene);
  const auto& v = s.ui->drawList().vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[0].position.x, 490, 0.01f);  // 100 wide around the centre
  EXPECT_NEAR(v[2].position.x, 590, 0.01f);
  s.release({540, 960});
  s.ui->buildDrawList(s.scene);
  EXPECT_NEAR(s.ui->drawList().vertices()[0].position.x, 440, 0.01f);

  // A press near the edge still clicks although the shrunk button no longer covers it.
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  s.press({445, 960});
  s.release({445, 960});
  EXPECT_EQ(clicks, 1);
}

TEST(UiHitTest, AFrameWithNothingToDrawLaysOutAndHitsWithoutBuildingGeometry) {
  UiScene s;
  int clicks = 0;
  Button* button = s.button("Button", {0, 0}, {200, 200});
  button->onClick.addListener([&] { ++clicks; });
  s.idle();
  EXPECT_EQ(s.ui->drawnGraphicCount(), 1u);
  EXPECT_TRUE(s.ui->drawList().vertices().empty()) << "no renderer and no target: no geometry";
  // The press hits the layout the last frame made, which moved the button.
  button->node().getComponent<RectTransform>()->setAnchoredPosition({300, 0});
  s.idle();
  s.tap({540, 960});
  EXPECT_EQ(clicks, 0);
  s.tap({840, 960});
  EXPECT_EQ(clicks, 1);
  UiDrawList target;
  s.ui->setDrawTarget(&target);
  s.idle();
  EXPECT_EQ(target.vertices().size(), 4u) << "a target given: filled every frame";
}

TEST(UiHitTest, WorldCanvasIsProjectedThroughTheMainCamera) {
  UiScene s({1080, 1920});
  Node* cam = s.scene.createNode("Camera");
  cam->addComponent<Camera>();
  // A 200 x 100 unit label, 0.01 world units per unit, 10 m in front of the camera.
  Node* labelNode = s.scene.createNode("Label");
  auto* canvas = labelNode->addComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::WorldSpace;
  // Placed after the mode is set: enabling it as a screen canvas put it on the screen.
  labelNode->setLocalPosition({0, 0, 10});
  labelNode->setLocalScale({0.01f, 0.01f, 0.01f});
  labelNode->getComponent<RectTransform>()->sizeDelta = {200, 100};
  auto* flag = s.image("Flag", {0, 0}, {100, 100}, labelNode);
  s.ui->buildDrawList(s.scene);
  // The screen canvas has nothing; the flag is centred on the screen.
  EXPECT_EQ(s.ui->hitTest({540, 960}), &flag->node());
  Vec3 screen = cam->getComponent<Camera>()->worldToScreenPoint(flag->node().transformPoint({50, 0, 0}), {1080, 1920});
  EXPECT_GT(screen.x, 540);
  EXPECT_EQ(s.ui->hitTest({screen.x - 2, 960}), &flag->node());
  EXPECT_EQ(s.ui->hitTest({screen.x + 2, 960}), nullptr);
  // Behind the camera: not drawn, not hit.
  labelNode->setLocalPosition({0, 0, -10});
  s.ui->buildDrawList(s.scene);
  EXPECT_EQ(s.ui->hitTest({540, 960}), nullptr);
  EXPECT_TRUE(s.ui->drawList().vertices().empty());
}

}  // namespace
}  // namespace engine
