// The runner level builder: the layout along the track from the questions
// drawn, the gate templates by prefabType, the build guard, the award lists
// and the timing of the win and fail sequences.
#include "engine/render/mesh_renderer.h"
#include "match/qrn_glass.h"
#include "modes/runner/qrn_mode_2_award_var.h"
#include "runner_fixture.h"

using runner_test::RunnerFixture;
using runner_test::RunnerLevel;

namespace {

class RunnerModeTest : public RunnerFixture {};

TEST_F(RunnerModeTest, LaysOutGatesTrackFinishAndSeesawEndToEnd) {
  // Two questions of one type for two gates: both are drawn, in either order, and their different
  // lengths tell the orders apart.
  extraTraps = {Trap(77001, 77, "a/b/c", "a", 10), Trap(77002, 77, "a/b/c", "b", 12)};
  Boot(RunnerLevel(2, "77"));
  EXPECT_EQ(mode, Qrn_Mode_2::instance);
  EXPECT_EQ(game->gameState, GameState::Start);
  ASSERT_EQ(mode->Problems().size(), 2u);
  // Drawn in random order: the 10-long gate is centred 5 past the run-up's
  // end when it comes first, 17 + 5 when it comes second.
  const bool tenFirst = mode->dataList[0].length == 10;
  // The gates start at z = 7, half the start length of 14, and each is centred in its own stretch.
  // With the 10-long gate first the centres are 7 + 5 = 12 and 17 + 6 = 23; with the 12-long one
  // first they are 7 + 6 = 13 and 19 + 5 = 24.
  EXPECT_FLOAT_EQ(mode->Problems()[0]->position().z, tenFirst ? 12 : 13);
  EXPECT_FLOAT_EQ(mode->Problems()[1]->position().z, tenFirst ? 23 : 24);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_NE(Gate(i), nullptr);
    EXPECT_EQ(Gate(i)->id, static_cast<int32_t>(i));
    EXPECT_EQ(Gate(i)->problem, mode->dataList[i].problem);
  }
  // Twice the start length plus both gates: 2 * 14 + 22 = 50. Centred on 18 that runs from -7,
  // behind the runner's origin, to 43, and the finish stands gameWinLength = 5 further on, at 48.
  // The total is the same in either order.
  EXPECT_FLOAT_EQ(mode->mapObj->localScale().z, 50);
  EXPECT_FLOAT_EQ(mode->mapObj->position().z, 18);
  EXPECT_EQ(mode->GameWinObj()->position(), (engine::Vec3{0, 0, 48}));
  // Only z is relative to the finish; x and y of seesawPos are used as they are.
  EXPECT_EQ(mode->seesawObj->position(), (engine::Vec3{mode->seesawPos.x, mode->seesawPos.y, 48 + mode->seesawPos.z}));
  EXPECT_EQ(player->node().position(), mode->playerPos);
  // The camera stays on the centre line while it follows the runner.
  EXPECT_EQ(rig->moveScope, (engine::Vec2{0, 0}));
  EXPECT_EQ(rig->m_Target_Obj.get(), mode->playerObj.get());
  // The multiplier starts at 1, not 0, which is also what a launch that breaks no award leaves.
  EXPECT_FLOAT_EQ(StageAwardVar(), 1);
}

TEST_F(RunnerModeTest, ALevelWithoutGatesStillHasItsTrackAndFinish) {
  Boot(RunnerLevel(0));
  EXPECT_TRUE(mode->Problems().empty());
  // With no gate lengths to add, the track runs from -S/2 to 1.5 * S, and the finish keeps its
  // usual distance past that end.
  const float S = mode->startLength;
  EXPECT_FLOAT_EQ(mode->mapObj->localScale().z, 2 * S);
  EXPECT_FLOAT_EQ(mode->mapObj->position().z, S / 2);
  EXPECT_FLOAT_EQ(mode->GameWinObj()->position().z, 1.5f * S + mode->gameWinLength);
}

TEST_F(RunnerModeTest, EachPrefabTypeHasItsGateTemplate) {
  extraTraps = {Trap(77001, 77, "a/b", "a", 12, 3), Trap(77002, 78, "a/b", "a", 12, 4),
                Trap(77003, 79, "a/b", "a", 12, 5)};
  // `type` selects the one question that carries the wanted prefabType; `entry` is the expected
  // index in m_Problem_Prefabs. The index doesn't simply rise with prefabType: 3, 4 and 5 give 1,
  // 2 and 0.
  struct Case {
    const char* type;
    size_t entry;
  };
  Boot(RunnerLevel(1, "77"));
  for (Case c : {Case{"77", 1}, Case{"78", 2}, Case{"79", 0}}) {
    SCOPED_TRACE(c.type);
    UI_Config::levelConfigDic[4].levels = {RunnerLevel(1, c.type)};
    game->OnStartGame();  // the next Init builds afresh
    game->Init();
    Step();
    ASSERT_EQ(mode->Problems().size(), 1u);
    // The gate is an instance of the template, so the two are compared by root name and not by
    // address.
    EXPECT_EQ(mode->Problems()[0]->name(), mode->m_Problem_Prefabs[c.entry]->root().name());
  }
}

TEST_F(RunnerModeTest, InitBeforeTheStartKeepsTheLevelAndAfterItBuildsAFreshOne) {
  Boot(RunnerLevel(2));
  engine::Node* firstGate = mode->Problems()[0].get();
  engine::Node* firstRunner = mode->playerObj.get();
  // The state is set by hand, without OnStartGame, to show that the build guard doesn't go by
  // gameState: Init puts the state back to Start and keeps the very same nodes.
  game->gameState = GameState::Playing;
  mode->Init();
  EXPECT_EQ(game->gameState, GameState::Start);
  EXPECT_EQ(mode->Problems()[0].get(), firstGate);
  EXPECT_EQ(mode->playerObj.get(), firstRunner);

  game->OnStartGame();
  game->Init();
  // The old runner still exists until the frame ends, so the new one can't have been given its
  // address and the comparison is reliable.
  EXPECT_NE(mode->playerObj.get(), firstRunner);
  Step();  // the old pieces go at the end of the frame
  // Two gates, not four: the first build's gates are gone and didn't pile up under the anchor.
  EXPECT_EQ(tra->m_Problem_Tra->childCount(), 2u);
  size_t runners = 0;
  for (const auto& child : tra->m_Scene_Tra->children()) runners += child->getComponent<Qrn_Mode_2_Player>() != nullptr;
  EXPECT_EQ(runners, 1u);
}

TEST_F(RunnerModeTest, AStageOfAnotherModeReplacesTheRunnerAndBack) {
  Boot(RunnerLevel(1));
  // A handle rather than a raw pointer, because it reads as null once the node is destroyed and
  // can be checked after the switch.
  engine::Handle<engine::Node> runnerObj = mode->playerObj;
  LevelData duel = RunnerLevel(1);
  duel.mode = 1;
  UI_Config::levelConfigDic[4].levels = {duel};
  game->OnStartGame();
  game->Init();
  Step();
  EXPECT_EQ(game->modeObj->name(), "Mode_1");
  EXPECT_EQ(Qrn_Mode_2::instance, nullptr);
  EXPECT_EQ(runnerObj.get(), nullptr);  // the old mode removed its runner
  UI_Config::levelConfigDic[4].levels = {RunnerLevel(2)};
  game->OnStartGame();
  game->Init();
  Step();
  EXPECT_EQ(game->modeObj->name(), "Mode_2");
  // From here the test goes through `instance`, since the fixture's `mode` and `player` still
  // point at the first runner mode, which was removed.
  ASSERT_NE(Qrn_Mode_2::instance, nullptr);
  EXPECT_EQ(Qrn_Mode_2::instance->Problems().size(), 2u);
  EXPECT_NE(Qrn_Mode_2::instance->Player(), nullptr);
}

TEST_F(RunnerModeTest, AwardListsRampUpAndTheColourStopsShortOfTheTop) {
  Boot(RunnerLevel(1));
  mode->awardSum = 10;
  mode->awardStartVar = 1.5f;
  mode->awardAddVar = 0.5f;
  mode->awardStartSpeed = 30;
  mode->awardSpeedVar = 5;
  mode->awardColors = {engine::Rgba{0, 0, 0, 0.5f}, engine::Rgba{1, 0.5f, 0, 0.5f}};
  // Boot already filled the lists from the shipped settings, so they have to be built again for
  // the values above to count.
  mode->BuildAwardLists();
  ASSERT_EQ(mode->awardVarList.size(), 10u);
  EXPECT_FLOAT_EQ(mode->awardVarList[0], 1.5f);
  // Entry i is the start value plus i steps: 1.5 + 9 * 0.5 = 6, and for the speed 30 + 9 * 5 = 75.
  EXPECT_FLOAT_EQ(mode->awardVarList[9], 6);
  EXPECT_FLOAT_EQ(mode->awardSpeedList[9], 75);
  // The blend is i / awardSum, not i / (awardSum - 1), so the last entry is at 9 / 10: red 0.9 and
  // green 0.9 * 0.5 = 0.45. Alpha is forced to 1 although both colours have 0.5.
  EXPECT_FLOAT_EQ(mode->awardColorList[9].r, 0.9f);
  EXPECT_FLOAT_EQ(mode->awardColorList[9].g, 0.45f);
  EXPECT_FLOAT_EQ(mode->awardColorList[9].a, 1);
}

TEST_F(RunnerModeTest, TheColumnShowsEachAwardWithItsOwnTintedPane) {
  Boot(RunnerLevel(1));
  engine::Node* column = Seesaw()->m_AwardVar_Tra.get();
  ASSERT_EQ(column->childCount(), static_cast<size_t>(mode->awardSum));
  std::vector<const engine::Material*> materials;
  for (size_t i = 0; i < column->childCount(); ++i) {
    auto* var = column->child(i)->getComponent<Qrn_Mode_2_AwardVar>();
    ASSERT_NE(var, nullptr);
    EXPECT_FLOAT_EQ(column->child(i)->localPosition().y, mode->awardStartPos.y + mode->awardInterval * i);
    EXPECT_FLOAT_EQ(var->speed, mode->awardSpeedList[i]);
    // Only the topmost award is marked as the end, and the game's endAwardObj below has to be that
    // same node.
    EXPECT_EQ(var->isEnd, i + 1 == column->childCount());
    engine::Node* pane = var->GetGlassObj();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->parent()->parent(), column->child(i));
    EXPECT_FALSE(pane->getComponent<Qrn_Glass>()->IsStart());  // a whole pane never expires
    const auto& material = pane->getComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_FLOAT_EQ(material->color.r, mode->awardColorList[i].r);
    materials.push_back(material.get());
  }
  // Panes sharing one material would all show the last tint written, so the bottom and the top
  // pane must hold different ones.
  EXPECT_NE(materials.front(), materials.back());
  EXPECT_EQ(game->endAwardObj.get(), column->child(column->childCount() - 1));
  // Two seconds of play without a ball leave the lowest pane standing, which confirms that its
  // expiry isn't running.
  StepSeconds(2);
  EXPECT_NE(column->child(0)->getComponent<Qrn_Mode_2_AwardVar>()->GetGlassObj(), nullptr);
}

TEST_F(RunnerModeTest, WinAndFailSequencesOpenTheirScreensInTime) {
  Boot(RunnerLevel(1));
  game->OnStartGame();
  game->OnGame_Win();
  EXPECT_NEAR(player->node().eulerAngles().y, 180, 1e-3);  // turned to face the camera
  // The two steps bracket the delay: no screen after 1.4 seconds, exactly one after 1.6. The fail
  // sequence below is bracketed the same way between 0.4 and 0.6 seconds.
  StepSeconds(1.4f);
  EXPECT_EQ(showWin, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(showWin, 1);
  // The camera stands at the runner's win viewpoint.
  EXPECT_LT(engine::distance(rig->node().position(), player->node().child(4)->position()), 1e-3f);

  // The start before Init lets it build a fresh level, and the one after it sets that level going.
  // `player` belongs to the old level from here on, so the fail half checks only the counter.
  game->OnStartGame();
  game->Init();
  game->OnStartGame();
  game->OnGame_Fail();
  StepSeconds(0.4f);
  EXPECT_EQ(showFail, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(showFail, 1);
}

}  // namespace
