// Every authored gate, target and track template loads and instantiates
// cleanly, and holds what the rules rely on: four option slots on "Option",
// door leaves on "Wall", the gate's volume first; a pane on "Wall" two levels
// below its target; a finish trigger on "GameWin".
#include <gtest/gtest.h>

#include <filesystem>

#include "data/gate_slots.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "match/qrn_award_target.h"
#include "match/qrn_award_var.h"
#include "match/qrn_duel_award_var.h"
#include "match/qrn_glass.h"
#include "match/option_label.h"
#include "match/qrn_option.h"
#include "match/qrn_problem.h"
#include "match_fixture.h"

namespace {

// Spawns the authored templates through the shared match fixture and checks their structure, not
// their play. The first test walks the template folders on disk, so it picks up new files by
// itself. The other two spawn templates by name and follow the component references and child
// positions that the game code reads. Null checks that guard a later dereference are mostly
// ASSERTs, which end the test at once, while independent facts are EXPECTs, so one run can report
// several wrong figures.
class TemplatesTest : public match_test::MatchFixture {};

TEST_F(TemplatesTest, EveryAuthoredTemplateInstantiatesWithoutErrors) {
  int count = 0;
  for (const char* folder : {"Prefabs/Gates", "Prefabs/Targets", "Prefabs/Track"}) {
    for (const auto& entry : std::filesystem::directory_iterator(match_test::AssetsRoot() / folder)) {
      if (entry.path().extension() != ".json") continue;
      // Spawn takes the path below the assets root without its extension, so Gate_0_1.json in the
      // gates folder becomes "Prefabs/Gates/Gate_0_1".
      std::string path = std::string(folder) + "/" + entry.path().stem().string();
      SCOPED_TRACE(path);
      // A new capture for each template keeps one template's messages out of the next one's
      // counts.
      engine::LogCapture log;
      engine::Node* made = Spawn(path);
      ASSERT_NE(made, nullptr);
      // One frame runs before the log is read, so that messages from the first update count as
      // well as those from loading.
      Step();
      EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
      EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
      ++count;
    }
  }
  // Twelve gates (three values of s times four of v in the next test), three targets and three
  // track pieces. Without this sum an empty folder would pass unnoticed; adding or removing a
  // template means changing it.
  EXPECT_EQ(count, 12 + 3 + 3);
}

TEST_F(TemplatesTest, GatesHoldTheirPartsOnTheRightLayers) {
  for (int s = 0; s < 3; ++s) {
    for (int v = 1; v <= 4; ++v) {
      std::string path = "Prefabs/Gates/Gate_" + std::to_string(s) + "_" + std::to_string(v);
      SCOPED_TRACE(path);
      engine::Node* gate = Spawn(path);
      ASSERT_NE(gate, nullptr);
      // The volume is found by position, so a node placed before it in the template would fail
      // here.
      auto* problem = gate->child(0)->getComponent<Qrn_Problem>();
      ASSERT_NE(problem, nullptr);
      EXPECT_NE(gate->child(0)->getComponent<engine::BoxCollider>(), nullptr);
      ASSERT_NE(problem->textMesh.get(), nullptr);
      ASSERT_NE(problem->m_Problem_Sprite.get(), nullptr);
      for (engine::Node* door : {problem->m_Door_Obj_01.get(), problem->m_Door_Obj_02.get()}) {
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->layer(), engine::Layers::find("Wall"));
        EXPECT_NE(door->getComponent<engine::BoxCollider>(), nullptr);
      }
      engine::Node* holder = problem->m_OptionTra_Obj.get();
      ASSERT_NE(holder, nullptr);
      // The count is exact: a spare node under the holder fails just as a missing slot does, since
      // each child is then checked as an option.
      ASSERT_EQ(holder->childCount(), static_cast<size_t>(kDuelOptionSlots));
      for (const auto& slot : holder->children()) {
        EXPECT_EQ(slot->layer(), engine::Layers::find("Option"));
        EXPECT_NE(slot->getComponent<Qrn_Option>(), nullptr);
        EXPECT_NE(slot->getComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(slot->getComponent<engine::MeshRenderer>(), nullptr);
        // The label is also found by position, as the slot's first child.
        EXPECT_NE(slot->child(0)->getComponent<engine::TextMesh>(), nullptr);
        // The validator replays the label fit with these figures.
        const Qrn_Option* option = slot->getComponent<Qrn_Option>();
        EXPECT_FLOAT_EQ(option->labelSize.x, OptionLabel::kDuelLabelBox.x);
        EXPECT_FLOAT_EQ(option->labelSize.y, OptionLabel::kDuelLabelBox.y);
        EXPECT_FLOAT_EQ(option->labelCharacterSize, OptionLabel::kDuelCharacterSize);
        EXPECT_FLOAT_EQ(slot->child(0)->getComponent<engine::TextMesh>()->fontSize, 40);
      }
      EXPECT_FLOAT_EQ(problem->spreadWidth, OptionLabel::kDuelSpreadWidth);
    }
  }
}

TEST_F(TemplatesTest, TargetsGlassAndFinishHoldWhatTheBallLooksFor) {
  for (const char* path : {"Prefabs/Targets/AwardTarget", "Prefabs/Targets/AwardTarget_3"}) {
    SCOPED_TRACE(path);
    engine::Node* target = Spawn(path);
    auto* award = target->getComponent<Qrn_Duel_AwardVar>();
    ASSERT_NE(award, nullptr);
    // With this holder directly under the target, a pane put into the holder sits two levels below
    // the target.
    EXPECT_EQ(award->m_Glass_Tra->parent(), target);
    EXPECT_NE(award->textMesh.get(), nullptr);
    EXPECT_NE(award->m_Cylinder_Obj->getComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(award->m_Target_Obj->getComponent<Qrn_AwardTarget>(), nullptr);
  }
  engine::Node* glass = Spawn("Prefabs/Targets/Glass");
  EXPECT_EQ(glass->layer(), engine::Layers::find("Wall"));
  ASSERT_NE(glass->getComponent<Qrn_Glass>(), nullptr);
  EXPECT_EQ(glass->getComponent<Qrn_Glass>()->collisionType, CollisionType::BoxCollider);

  engine::Node* finish = Spawn("Prefabs/Track/GameWin");
  engine::Node* trigger = finish->findInDescendants("Trigger");
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->layer(), engine::Layers::find("GameWin"));
  EXPECT_TRUE(trigger->getComponent<engine::BoxCollider>()->isTrigger());
  engine::Node* track = Spawn("Prefabs/Track/Track");
  EXPECT_NE(track->child(0)->getComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace
