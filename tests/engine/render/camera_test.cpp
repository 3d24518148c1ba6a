// Camera::main: the enabled camera of lowest depth in that scene, kept up to
// date as cameras are enabled, disabled, deactivated and destroyed.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

Camera* addCamera(Scene& scene, const char* name, int depth) {
  auto* camera = scene.createNode(name)->addComponent<Camera>();
  camera->depth = depth;
  return camera;
}

TEST(CameraMain, TheEnabledCameraOfLowestDepthInThatSceneOnly) {
  Scene scene, other;
  EXPECT_EQ(Camera::main(scene), nullptr);
  Camera* far = addCamera(scene, "Far", 5);
  Camera* near = addCamera(scene, "Near", -1);
  Camera* elsewhere = addCamera(other, "Elsewhere", -9);
  EXPECT_EQ(Camera::main(scene), near);
  EXPECT_EQ(Camera::main(other), elsewhere);

  near->setEnabled(false);
  EXPECT_EQ(Camera::main(scene), far);
  near->setEnabled(true);
  EXPECT_EQ(Camera::main(scene), near);
  near->node().setActive(false);
  EXPECT_EQ(Camera::main(scene), far);
  near->node().setActive(true);
  near->depth = 10;  // depth is read when asked
  EXPECT_EQ(Camera::main(scene), far);

  scene.destroy(&far->node());
  scene.step(0.02f);  // destroyed at the end of the frame
  EXPECT_EQ(Camera::main(scene), near);
  scene.destroy(&near->node());
  scene.step(0.02f);
  EXPECT_EQ(Camera::main(scene), nullptr);
  EXPECT_EQ(Camera::main(other), elsewhere);
}

TEST(CameraMain, EqualDepthsGoToTheCameraEnabledFirst) {
  Scene scene;
  Camera* first = addCamera(scene, "First", 0);
  Camera* second = addCamera(scene, "Second", 0);
  EXPECT_EQ(Camera::main(scene), first);
  first->setEnabled(false);
  first->setEnabled(true);  // now enabled after the second
  EXPECT_EQ(Camera::main(scene), second);
}

}  // namespace
}  // namespace engine
