// The end of a duel as the player sees it, from a stage the bot plays through
// the pointer: the camera rides behind the final ball through the reward row,
// no glass piece comes near the lens, and once the ball has reported the win
// the camera frames the row (the target reached and those beyond it) until
// the win view. The picture of that moment is taken at the smallest and the
// largest portrait window (docs/screenshots keeps copies).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "app/autoplay.h"
#include "duel_fixture.h"
#include "tests/modes/screen_window.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "match/qrn_award_var.h"
#include "match/qrn_glass.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

constexpr engine::Vec2 kView{540, 960};

// The least room between the eye and any flying piece of glass under `root`.
float NearestShard(const engine::Node& root, engine::Vec3 eye) {
  float nearest = std::numeric_limits<float>::infinity();
  if (auto* glass = root.getComponent<Qrn_Glass>(); glass && glass->IsPiece() && root.activeInHierarchy())
    nearest = glass->GapTo(eye);
  for (const auto& child : root.children()) nearest = std::min(nearest, NearestShard(*child, eye));
  return nearest;
}

bool InView(const engine::Camera& camera, engine::Vec3 world) {
  engine::Vec3 p = camera.worldToScreenPoint(world, kView);
  return p.z > camera.nearPlane && p.x >= 0 && p.x <= kView.x && p.y >= 0 && p.y <= kView.y;
}

// A duel stage played by a bot that never errs, watched frame by frame.
class DuelEndFixture : public DuelFixture {
 protected:
  struct Watch {
    int finalFrames = 0;  // frames from the final throw to the win view
    float nearestShard = std::numeric_limits<float>::infinity();
    bool framedAtEnd = false;  // the row in view just before the win view
    std::vector<std::string> outOfView;
  };

  // Steps `fixture` until the final ball has reported the win and `after`
  // seconds have passed (at most until just before the win view).
  Watch Play(engine::Camera& camera, float after, const std::function<void()>& beforeLast = {}) {
    Watch w;
    app::Autoplay bot(scene, {.levels = 1, .skill = 1.0f, .screen = {kView.x, kView.y}});
    bot.update();
    enemy->moveSpeed = 0;  // the end is what is watched, not the race
    engine::Node* ball = nullptr;
    int afterWin = -1;
    const int lastFrame = static_cast<int>(after * 60);
    for (int frame = 0; frame < 60 * 120; ++frame) {
      if (afterWin + 1 == lastFrame && beforeLast) beforeLast();
      scene.step(1.0f / 60);
      bot.update();
      engine::Node* held = player->BallObj();
      auto* piece = held ? held->getComponent<Qrn_DuelBall>() : nullptr;
      if (!ball && piece && piece->Type() == 1 && piece->IsLaunch()) ball = held;
      if (!ball) continue;
      ++w.finalFrames;
      w.nearestShard = std::min(w.nearestShard, NearestShard(*tra->m_Problem_Tra, camera.node().position()));
      if (afterWin < 0 && ball->getComponent<Qrn_DuelBall>()->HasReportedWin()) afterWin = 0;
      if (afterWin >= 0 && ++afterWin == lastFrame) {
        w.framedAtEnd = Framed(camera, w.outOfView);
        return w;
      }
    }
    return w;
  }

  // The target reached (the first still whole, or the last) with its whole
  // frame, and the centre of every target beyond it.
  bool Framed(engine::Camera& camera, std::vector<std::string>& out) {
    bool reached = false;
    for (const auto& handle : game->awardObj_List) {
      engine::Node* target = handle.get();
      if (!target) continue;
      auto* var = target->getComponent<Qrn_AwardVar>();
      bool last = handle == game->awardObj_List.back();
      if (!reached && var && var->isCollision && !last) continue;
      engine::Vec3 o = target->position();
      std::vector<engine::Vec3> points{o + engine::Vec3{0, 5.5f, 1}};
      if (!reached)
        for (float x : {-12.6f, 12.6f})
          for (float y : {-1.5f, 12.6f}) points.push_back(o + engine::Vec3{x, y, 1});
      reached = true;
      for (engine::Vec3 p : points)
        if (!InView(camera, p)) out.push_back(target->name() + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    return reached && out.empty();
  }
};

using DuelEndViewTest = DuelEndFixture;

TEST_F(DuelEndViewTest, NoShardComesNearTheLensAndTheRowStaysFramed) {
  Boot(DuelLevel(1, 2));
  auto* camera = game->m_Camera_Obj->addComponent<engine::Camera>();
  // Just before the win view replaces the row view, 1 s after the win.
  Watch w = Play(*camera, 0.95f);
  ASSERT_GT(w.finalFrames, 60) << "the final throw was not watched";
  EXPECT_FLOAT_EQ(StageAwardVar(), 5) << "the ball went through the whole row";
  // A piece's edge never closer than the clearance, less one frame of the camera's ride.
  EXPECT_GT(w.nearestShard, 0.75f);
  EXPECT_TRUE(w.framedAtEnd) << ::testing::PrintToString(w.outOfView);
}

TEST_F(DuelEndViewTest, APieceAtTheLensGoesAtOnce) {
  Boot(DuelLevel(1, 2));
  auto* camera = game->m_Camera_Obj->addComponent<engine::Camera>();
  engine::Node* target = game->awardObj_List.front().get();
  ASSERT_NE(target, nullptr);
  // The camera stands in the pane: every piece that starts within reach goes in the first frame.
  camera->node().setPosition(target->position() + engine::Vec3{0, 5.5f, 1});
  target->getComponent<Qrn_AwardVar>()->OnCollisionObj();
  EXPECT_LT(NearestShard(*tra->m_Problem_Tra, camera->node().position()), 0.0f) << "the camera stands in a piece";
  Step(1);
  EXPECT_GT(NearestShard(*tra->m_Problem_Tra, camera->node().position()), 2.0f);
  // Those farther off fly on.
  bool someLeft = false;
  std::function<void(const engine::Node&)> find = [&](const engine::Node& n) {
    if (auto* g = n.getComponent<Qrn_Glass>(); g && g->IsPiece() && !n.isMarkedForDestruction()) someLeft = true;
    for (const auto& c : n.children()) find(*c);
  };
  find(*tra->m_Problem_Tra);
  EXPECT_TRUE(someLeft);
}

struct Size {
  int width, height;
};

class DuelEndScreenshotTest : public mode_test::ScreenWindow, public DuelEndFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    if (std::string why = OpenScreen(scene, GetParam().width, GetParam().height); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_P(DuelEndScreenshotTest, TheRowAsTheFinalBallLeavesIt) {
  Boot(DuelLevel(1, 2));
  auto* camera = game->m_Camera_Obj->addComponent<engine::Camera>();
  // Drawn only at the end: the stage is played at the speed of a headless run.
  renderer->setDrawing(false);
  std::filesystem::create_directories("screens");
  std::string path = "screens/layout_end_of_duel_" + std::to_string(GetParam().width) + ".png";
  std::filesystem::remove(path);
  Watch w = Play(*camera, 0.7f, [&] {
    renderer->setDrawing(true);
    renderer->requestScreenshot(path);
  });
  EXPECT_TRUE(w.framedAtEnd) << ::testing::PrintToString(w.outOfView);
  EXPECT_TRUE(std::filesystem::exists(path));
}

// The large window costs minutes of software rasterising: taken when AA_LARGE_SCREENSHOTS is set.
std::vector<Size> Windows() {
  if (std::getenv("AA_LARGE_SCREENSHOTS")) return {{540, 960}, {1080, 1920}};
  return {{540, 960}};
}

INSTANTIATE_TEST_SUITE_P(Windows, DuelEndScreenshotTest, ::testing::ValuesIn(Windows()),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
