// Question gates on the shipped gate template: judging single and
// multi-answer questions, re-arming after a wrong hit, the doors on "Wall"
// that stop the characters' probes until the gate opens, text and picture
// questions, and thin content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/static_data.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "match/option_label.h"
#include "match/qrn_option.h"
#include "match/qrn_problem.h"
#include "match_fixture.h"

namespace {

// Puts questions on a real gate template and plays the hits by calling OnCollisionBall on its
// options, without throwing a ball. Init splits the options and answers at the slashes, fills the
// slots in order and closes the gate again, so one gate can take many questions in a row. A right
// hit disarms its option and adds to the count; a wrong hit re-arms them all. Once the needed hits
// are reached the options vanish, the colliders stop blocking and the doors swing over the next
// frames, which is why the door checks step the scene first.
TrapData Question(std::string options, std::string answers, int32_t type = 1, std::string sprite = "") {
  TrapData d;
  d.id = 77;
  d.type = type;
  d.problem = "Which one?";
  d.options = std::move(options);
  d.answers = std::move(answers);
  d.length = 12;
  d.sprite = std::move(sprite);
  return d;
}

class QrnProblemTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    gate = Spawn("Prefabs/Gates/Gate_0_1");
    ASSERT_NE(gate, nullptr);
    gate->setPosition({0, 0, 20});
    // The component sits on the template's first child, not on its root, so moving the root to z
    // 20 carries the whole gate along.
    problem = gate->child(0)->getComponent<Qrn_Problem>();
    ASSERT_NE(problem, nullptr);
  }
  Qrn_Option* Option(size_t k) { return problem->m_OptionTra_Obj->child(k)->getComponent<Qrn_Option>(); }
  engine::Node* Slot(size_t k) { return problem->m_OptionTra_Obj->child(k); }
  std::vector<bool> Armed() {
    std::vector<bool> out;
    // A slot hidden for lack of an option reads as false too, whatever its option says, so the
    // list shows what a ball can really hit.
    for (size_t k = 0; k < 4; ++k) out.push_back(Slot(k)->activeSelf() && Option(k)->IsArmed());
    return out;
  }
  // The characters' forward probe: from 1 unit up, 10 units along +z.
  bool ProbeHits(const std::string& layer, float z = 11) {
    engine::RayOptions ray;
    ray.layerMask = engine::Layers::mask(layer);
    // From the default z of 11 the ray ends at 21, just past the gate's origin at 20. The layer
    // mask lets one kind of collider be asked about at a time.
    return engine::PhysicsWorld::of(scene)->raycast({0, 1, z}, {0, 0, 1}, 10, ray).has_value();
  }

  engine::Node* gate = nullptr;
  Qrn_Problem* problem = nullptr;
};

TEST_F(QrnProblemTest, AWrongHitReArmsEveryOptionAndTheRightOneOpensTheGate) {
  problem->Init(Question("A/B/C/D", "B"));
  EXPECT_EQ(problem->node().layer(), engine::Layers::find(StaticData::Problem));
  ASSERT_EQ(problem->answerObj_List.size(), 1u);
  // The answer "B" is the second of the four options, so the one entry is slot 1.
  EXPECT_EQ(problem->answerObj_List[0].get(), Slot(1));
  EXPECT_EQ(Option(2)->GetTextMesh()->text, "C");

  Option(0)->OnCollisionBall();
  EXPECT_FALSE(problem->IsOpen());
  EXPECT_EQ(Armed(), (std::vector<bool>{true, true, true, true}));

  Option(1)->OnCollisionBall();
  EXPECT_TRUE(problem->IsOpen());
  EXPECT_FALSE(problem->m_OptionTra_Obj->activeSelf());
  EXPECT_FALSE(problem->node().getComponent<engine::BoxCollider>()->enabled());
  StepSeconds(0.5f);
  EXPECT_NEAR(problem->m_Door_Obj_01->eulerAngles().y, 90, 0.5f);
  // The doors swing in opposite directions: 270 degrees is the same turn as minus 90. Half a
  // second is 30 frames of 1/60, enough for the tween to get within half a degree.
  EXPECT_NEAR(problem->m_Door_Obj_02->eulerAngles().y, 270, 0.5f);
}

TEST_F(QrnProblemTest, TwoAnswersNeedTwoRightHitsAndAWrongHitReArmsTheFirst) {
  problem->Init(Question("A/B/C/D", "A/C"));
  EXPECT_EQ(problem->NeededHits(), 2);
  Option(0)->OnCollisionBall();
  EXPECT_FALSE(problem->IsOpen());
  EXPECT_TRUE(problem->textMesh->node().activeSelf());
  EXPECT_EQ(Armed(), (std::vector<bool>{false, true, true, true}));
  // A wrong hit re-arms every option, the right one already hit included,
  // and the count of right hits stays.
  Option(3)->OnCollisionBall();
  EXPECT_EQ(Armed(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(problem->AnswerNum(), 1);
  // C is the second right hit. With the count kept at 1 through the wrong hit it makes 2, which
  // equals NeededHits, so A need not be hit again.
  Option(2)->OnCollisionBall();
  EXPECT_TRUE(problem->IsOpen());
}

TEST_F(QrnProblemTest, OptionsAreMatchedExactlyAndFillTheSlotsInOrder) {
  struct Case {
    const char* name;
    const char* options;
    const char* answers;
    std::vector<bool> shown;
    std::vector<size_t> right;
  };
  const Case cases[] = {
      {"three options on four slots", "Rome/Paris/Oslo", "Paris", {true, true, true, false}, {1}},
      {"case matters", "paris/Paris/PARIS/Oslo", "Paris", {true, true, true, true}, {1}},
      {"the same right text twice", "7/8/7/9", "7", {true, true, true, true}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same gate serves every case, so Init must also show the fourth slot again, which the
    // three-option case has hidden.
    problem->Init(Question(c.options, c.answers));
    std::vector<bool> shown;
    for (size_t k = 0; k < 4; ++k) shown.push_back(Slot(k)->activeSelf());
    EXPECT_EQ(shown, c.shown);
    std::vector<size_t> right;
    // Turns each answer node back into its slot number. For "7/8/7/9" with the answer "7" that
    // gives 0 and 2, as both equal texts count as right.
    for (const auto& obj : problem->answerObj_List) right.push_back(static_cast<size_t>(obj->siblingIndex()));
    EXPECT_EQ(right, c.right);
  }
}

TEST_F(QrnProblemTest, FewerOptionsShareTheWholeBoard) {
  struct Case {
    const char* options;
    std::vector<float> x;
    float widen;
  };
  // The board runs from -3 to 3, and n options get 6/n each, with slot k centred at -3 + (k + 0.5)
  // * 6/n. Three options are 2 wide and sit at -2, 0 and 2. The scale is that width over the 1.5
  // of a four-option slot, so 2 / 1.5 = 4/3.
  const Case cases[] = {
      {"A/B/C/D", {-2.25f, -0.75f, 0.75f, 2.25f}, 1},
      {"A/B/C", {-2, 0, 2}, 4.0f / 3},
      {"A/B", {-1.5f, 1.5f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    problem->Init(Question(c.options, "A"));
    for (size_t k = 0; k < c.x.size(); ++k) {
      EXPECT_FLOAT_EQ(Slot(k)->localPosition().x, c.x[k]);
      EXPECT_FLOAT_EQ(Slot(k)->localScale().x, c.widen);
      // The slot's widening would stretch the letters, so the label carries the inverse scale: 4/3
      // on the slot times 3/4 on the label is 1.
      EXPECT_FLOAT_EQ(Slot(k)->child(0)->localScale().x * c.widen, 1);  // the label keeps its shape
      EXPECT_FLOAT_EQ(Option(k)->labelStretch, c.widen);
    }
  }
  // A long word gets the wider room and stays as large as the validator says.
  problem->Init(Question("Hummingbird/Sparrow/Kiwi", "Hummingbird"));
  const engine::TextMesh* label = Option(0)->GetTextMesh();
  // Dividing by the template's own character size leaves just the shrink factor, which must agree
  // with the value OptionLabel works out by itself.
  EXPECT_NEAR(label->characterSize / Option(0)->labelCharacterSize, OptionLabel::Scale("Hummingbird", 1, 3), 1e-3f);
  EXPECT_GE(label->characterSize / Option(0)->labelCharacterSize, OptionLabel::kFloor);
}

TEST_F(QrnProblemTest, TheDoorsStopTheProbeUntilTheGateOpens) {
  problem->Init(Question("A/B", "A"));
  Step();
  EXPECT_TRUE(ProbeHits(StaticData::Wall));
  EXPECT_TRUE(ProbeHits(StaticData::Problem));
  Option(0)->OnCollisionBall();
  StepSeconds(0.5f);
  EXPECT_FALSE(ProbeHits(StaticData::Wall));
  // An open gate has to clear both layers, since a probe on either one would still stop a
  // character.
  EXPECT_FALSE(ProbeHits(StaticData::Problem));
  // The options stand in front of the doors on their own layer, so a ball meets them first.
  engine::RayOptions ray;
  ray.layerMask = engine::Layers::mask(StaticData::Option) | engine::Layers::mask(StaticData::Wall);
  // Asking a new question closes the opened gate again, so the options are back for the ray to
  // meet.
  problem->Init(Question("A/B", "A"));
  Step();
  // With two options the first slot is centred at -1.5 and twice as wide, so x -0.75 still falls
  // on it and not in the gap between the doors.
  auto hit = engine::PhysicsWorld::of(scene)->raycast({-0.75f, 2, 10}, {0, 0, 1}, 20, ray);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->node->layer(), engine::Layers::find(StaticData::Option));
}

TEST_F(QrnProblemTest, APictureQuestionShowsItsPictureInsteadOfTheText) {
  problem->Init(Question("Green/Yellow/Red/Blue", "Red", 100, "Sprites/Questions/q_colour_01"));
  EXPECT_FALSE(problem->textMesh->node().activeSelf());
  ASSERT_TRUE(problem->m_ProblemSprite_Obj->activeSelf());
  const engine::SpriteRenderer* picture = problem->m_Problem_Sprite.get();
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_FALSE(picture->sprite->isPlaceholder);
  engine::Vec2 size = picture->localSize();
  // The picture is scaled to fit the box on both sides; the small margin allows for float
  // rounding.
  EXPECT_LE(size.x, problem->pictureSize.x + 1e-3f);
  EXPECT_LE(size.y, problem->pictureSize.y + 1e-3f);

  // Going back to a text question on the same gate must undo the switch: the picture is hidden and
  // the text shown again.
  problem->Init(Question("A/B", "A", 2));
  EXPECT_TRUE(problem->textMesh->node().activeSelf());
  EXPECT_FALSE(problem->m_ProblemSprite_Obj->activeSelf());
  EXPECT_EQ(problem->textMesh->text, "Which one?");
}

TEST_F(QrnProblemTest, LongTextsWrapAndShrinkIntoTheirBoxes) {
  problem->Init(Question("Florence Nightingale/Saltwater crocodile/B/C", "B"));
  for (size_t k = 0; k < 2; ++k) {
    const engine::TextMesh* label = Option(k)->GetTextMesh();
    // Wrapping writes line breaks into the text itself, so a label that was wrapped no longer
    // equals the option string it came from.
    EXPECT_NE(label->text.find('\n'), std::string::npos) << label->text;
    EXPECT_LE(label->bounds().size().x, Option(k)->labelSize.x + 1e-3f);
  }
  TrapData longOne = Question("A/B", "A");
  longOne.problem = "How many cards are in a deck without jokers?";
  problem->Init(longOne);
  EXPECT_LE(problem->textMesh->bounds().size().x, problem->textSize.x + 1e-3f);
  EXPECT_LE(problem->textMesh->bounds().size().y, problem->textSize.y + 1e-3f);
}

TEST_F(QrnProblemTest, ThinContentIsLoggedAndNeverLocksTheTrack) {
  struct Case {
    const char* name;
    const char* options;
    const char* answers;
    const char* logged;
    bool openAtOnce;
  };
  // A gate that nobody could open must open by itself. In the first case the answer E is the fifth
  // option and gets no slot, so no right hit is possible. In the last, Z matches nothing, so the
  // needed hits drop from 2 to 1 and hitting A is enough.
  const Case cases[] = {
      {"more options than slots", "A/B/C/D/E", "E", "5 options on a gate with 4 slots", true},
      {"no option is an answer", "A/B/C", "Z", "no right option", true},
      {"no options at all", "", "A", "has no options", true},
      {"an answer missing among the options", "A/B/C", "A/Z", "2 answers but 1 matching options", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a message logged by an earlier one cannot satisfy this
    // check.
    engine::LogCapture log;
    problem->Init(Question(c.options, c.answers));
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_EQ(problem->IsOpen(), c.openAtOnce);
    if (!c.openAtOnce) {
      Option(0)->OnCollisionBall();
      EXPECT_TRUE(problem->IsOpen());
    }
  }
}

TEST_F(QrnProblemTest, AHitMarksTheOptionAndASecondTouchOfADisarmedOptionCountsNothing) {
  problem->Init(Question("A/B/C/D", "A/B"));
  // Child 0 of a slot is the label and child 1 the mark, which shows a tick or a cross as text.
  engine::Node* mark0 = Slot(0)->child(1);
  engine::Node* mark2 = Slot(2)->child(1);
  Option(0)->OnCollisionBall();
  Option(0)->OnCollisionBall();  // a second ball in the same step
  EXPECT_EQ(problem->AnswerNum(), 1);
  EXPECT_TRUE(mark0->activeSelf());
  const std::string tick = mark0->getComponent<engine::TextMesh>()->text;
  // C is wrong, so this hit re-arms A as well, yet A's tick must stay visible.
  Option(2)->OnCollisionBall();
  EXPECT_TRUE(mark2->activeSelf());
  EXPECT_NE(mark2->getComponent<engine::TextMesh>()->text, tick);  // a cross, not a tick
  // 90 frames of 1/60, long enough for the cross to have been taken away.
  StepSeconds(1.5f);
  EXPECT_FALSE(mark2->activeSelf());  // the cross goes; the tick stays on the answered option
  EXPECT_TRUE(mark0->activeSelf());
}

// Uses no fixture, because SelectPrefab is static and needs no scene. The component types and the
// asset root must therefore be set here before a template is loaded.
TEST(QrnProblemPrefabs, TheSetFollowsPrefabTypeAndTheTemplatesTakeTurns) {
  match_test::RegisterEverything();
  engine::Resources::setSharedRoot(match_test::AssetsRoot());
  std::vector<std::shared_ptr<const engine::Template>> sets[3];
  for (int s = 0; s < 3; ++s)
    for (int v = 1; v <= 4; ++v)
      sets[s].push_back(engine::loadTemplate("Prefabs/Gates/Gate_" + std::to_string(s) + "_" + std::to_string(v)));
  struct Case {
    int32_t prefabType, index;
    const char* gate;
  };
  // Type 3 takes the second set, type 4 the third, and the other types tried here (0, 2 and 5) the
  // first. Within a set the index wraps at its four templates: 7 % 4 = 3 gives the fourth gate,
  // and 4 % 4 = 0 the first again.
  const Case cases[] = {{0, 0, "Gate_0_1"}, {5, 5, "Gate_0_2"}, {3, 2, "Gate_1_3"}, {4, 7, "Gate_2_4"}, {2, 4, "Gate_0_1"}};
  for (const Case& c : cases) {
    auto chosen = Qrn_Problem::SelectPrefab(sets[0], sets[1], sets[2], c.prefabType, c.index);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->root().name(), c.gate);
  }
  engine::LogCapture log;
  // Type 3 points at the set left empty here. The result is null with a log line, not a gate
  // borrowed from another set.
  EXPECT_EQ(Qrn_Problem::SelectPrefab(sets[0], {}, sets[2], 3, 0), nullptr);
  EXPECT_TRUE(log.contains("set 1 is empty"));
}

}  // namespace
