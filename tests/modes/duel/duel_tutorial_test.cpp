// The first duel stage teaches itself: in front of the first gate a hand
// shows the drag with the player's own arc, whose marker lands where the
// shown drag would throw; a touch of the player puts it aside; the first
// throw that hits an option ends it for good (also across a new stage), and
// a save with progress never sees it. A touch that cannot throw says why, and
// the final ball says that a drag steers it.
#include "duel_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "match/qrn_option.h"
#include "modes/duel/qrn_duel_tutorial.h"
#include "modes/duel/qrn_duel_ui_play.h"
#include "ui/tutorial_hand_anim.h"

using duel_test::DuelFixture;
using duel_test::DuelLevel;

namespace {

class DuelTutorialTest : public DuelFixture {
 protected:
  DuelTutorialTest() { scene.addSystem<engine::UiSystem>(); }

  // The in-play overlay of mode 1, as the play screen makes it.
  void MakeOverlay() {
    if (overlayObj) scene.destroy(overlayObj);
    engine::Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
    auto ui = engine::loadTemplate("Prefabs/ModeUI/ModeUI_1");
    ASSERT_NE(ui, nullptr);
    overlayObj = engine::instantiate(scene, ui.get(), canvas);
    tutorial = overlayObj->getComponent<Qrn_DuelTutorial>();
    overlay = overlayObj->getComponent<Qrn_DuelUIPlay>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(overlay, nullptr);
  }
  // A stage of one gate, played up to the player waiting in front of it.
  void ToTheGate() {
    Boot(DuelLevel(1, 1));
    MakeOverlay();
    enemy->moveSpeed = 0;  // no race: the lesson is the player's
    game->OnStartGame();
    ASSERT_TRUE(StepUntil([&] { return !player->IsMove(); }, 10));
  }
  TutorialHandAnim* Hand() const { return tutorial->m_Hand_Obj->getComponent<TutorialHandAnim>(); }
  engine::Node* Marker() const { return player->m_AimAtLine_Tra->child(1); }
  engine::Node* Option(bool right) const {
    Qrn_Problem* gate = Gate(mode->PlayerProblems(), 0);
    for (const auto& child : gate->m_OptionTra_Obj->children()) {
      auto* option = child->getComponent<Qrn_Option>();
      if (child->activeInHierarchy() && option && option->isAnswer == right) return child.get();
    }
    return nullptr;
  }
  float Gravity() const { return -engine::PhysicsWorld::of(scene)->gravity().y; }
  // Throws at `target` as a hand would, and waits for the ball to get there.
  void ThrowAt(engine::Node* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(StepUntil([&] { return player->HasBall(); }, 3));
    engine::Vec2 drag;
    ASSERT_TRUE(player->DragToward(target->position(), Gravity(), drag));
    input->addScript(engine::ScriptedPointer().drag(0, {540, 400}, engine::Vec2{540, 400} + drag, 0.2, 6));
    StepSeconds(1.5f);
  }

  engine::Node* overlayObj = nullptr;
  Qrn_DuelTutorial* tutorial = nullptr;
  Qrn_DuelUIPlay* overlay = nullptr;
};

TEST_F(DuelTutorialTest, OnAFreshStoreTheHandShowsTheDragUntilAThrowHitsThenNeverAgain) {
  ToTheGate();
  Step();
  ASSERT_TRUE(tutorial->IsShowing());
  EXPECT_TRUE(tutorial->m_Hint_Obj->activeSelf());
  EXPECT_FALSE(overlayObj->find("Hint")->activeSelf()) << "one hint at a time";
  // Half way the hand has dragged down and the marker has come short of the
  // gate, onto the ground; at the end of the drag it stands where that drag
  // throws: on the board at the option aimed at.
  engine::Node* aimed = nullptr;
  for (const auto& child : Gate(mode->PlayerProblems(), 0)->m_OptionTra_Obj->children()) {
    float off = std::abs(child->position().x - player->node().position().x);
    if (child->activeInHierarchy() && (!aimed || off < std::abs(aimed->position().x - player->node().position().x)))
      aimed = child.get();
  }
  ASSERT_NE(aimed, nullptr);
  const float doorZ = mode->PlayerProblems()[0]->position().z;
  ASSERT_TRUE(StepUntil([&] { return Hand()->DragProgress() >= 0.5f; }, 4));
  Step();
  EXPECT_LT(Hand()->DragOffset().y, 0);
  ASSERT_TRUE(Marker()->activeSelf());
  EXPECT_LT(Marker()->position().z, doorZ - 2);
  EXPECT_LT(Marker()->position().y, 0.3f);
  ASSERT_TRUE(StepUntil([&] { return Hand()->IsPressed() && Hand()->DragProgress() > 0.999f; }, 4));
  Step();
  ASSERT_TRUE(Marker()->activeSelf());
  EXPECT_NEAR(Marker()->position().x, aimed->position().x, 0.6f);
  EXPECT_NEAR(Marker()->position().y, aimed->position().y, 0.6f);
  // The overlay closing mid-gesture (a fail screen) leaves no arc behind.
  overlayObj->setActive(false);
  EXPECT_FALSE(Marker()->activeSelf());
  overlayObj->setActive(true);
  ASSERT_TRUE(StepUntil([&] { return Hand()->IsPressed() && Hand()->DragProgress() > 0.9f; }, 6));
  // Let go: the arc goes with the hand, and the lesson loops.
  ASSERT_TRUE(StepUntil([&] { return !Hand()->IsPressed(); }, 2));
  Step();
  EXPECT_FALSE(Marker()->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return Hand()->IsPressed(); }, 3));

  // The player's own touch puts the hand aside, and leaves the player's arc alone.
  input->addScript(engine::ScriptedPointer().press(0, {540, 400}));
  Step();
  EXPECT_FALSE(tutorial->IsShowing());
  EXPECT_TRUE(Marker()->activeSelf());
  // Thrown far over the gate, the ball touches nothing: the lesson goes on.
  input->addScript(engine::ScriptedPointer().drag(0, {540, 400}, {540, 900}, 0.1, 3));
  StepSeconds(1.5f);
  EXPECT_EQ(player->HitThrows(), 0);
  EXPECT_FALSE(UserData::IsTutorialShown(UserData::kTutorialDuel)) << "a throw that touched nothing teaches nothing";

  // The throw that touches an option (a wrong one will do) ends the lesson for good.
  ASSERT_TRUE(StepUntil([&] { return tutorial->IsShowing(); }, 4)) << "back after a short rest";
  ThrowAt(Option(false));
  EXPECT_EQ(player->HitThrows(), 1);
  EXPECT_TRUE(tutorial->IsDone());
  EXPECT_FALSE(tutorial->m_Hand_Obj->activeSelf());
  EXPECT_FALSE(tutorial->m_Hint_Obj->activeSelf());
  EXPECT_TRUE(UserData::IsTutorialShown(UserData::kTutorialDuel));
  EXPECT_FALSE(UserData::IsTutorialShown(UserData::kTutorialRunner)) << "the runner's lesson is still due";

  // The next opening of the overlay (a retry, the next stage) knows it.
  MakeOverlay();
  StepSeconds(3);
  EXPECT_TRUE(tutorial->IsDone());
  EXPECT_FALSE(tutorial->m_Hand_Obj->activeSelf());
}

TEST_F(DuelTutorialTest, AnOpponentsHitTeachesThePlayerNothing) {
  ToTheGate();
  enemy->OnInit_Ball();
  Step();
  ASSERT_TRUE(tutorial->IsShowing());
  engine::Node* ball = enemy->BallObj();
  ASSERT_NE(ball, nullptr);
  // The opponent's homing throw at the player's gate is not the player's throw.
  ball->getComponent<Qrn_DuelBall>()->Init({0, 0, 10}, tra->m_Ball_Tra.get(), &enemy->node(), Option(false)->position(),
                                           2);
  StepSeconds(2);
  EXPECT_EQ(player->HitThrows(), 0);
  EXPECT_FALSE(tutorial->IsDone());
}

TEST_F(DuelTutorialTest, ASaveWithProgressIsNotTaughtAgain) {
  UserData::Bind(&store);
  UserData::SetGameStage(7);  // a save from before the lesson existed
  ToTheGate();
  StepSeconds(3);
  EXPECT_TRUE(tutorial->IsDone());
  EXPECT_FALSE(tutorial->m_Hand_Obj->activeSelf());
  EXPECT_FALSE(Marker()->activeSelf());
}

TEST_F(DuelTutorialTest, ATouchThatCannotThrowSaysWhy) {
  ToTheGate();
  engine::Node* pill = overlay->m_CannotThrow_Obj.get();
  auto shown = [&] { return pill->activeSelf() ? overlay->m_CannotThrow_Text->text : std::string(); };
  EXPECT_EQ(shown(), "");
  // A throw empties the hand: a touch before the next ball says it is coming.
  input->addScript(engine::ScriptedPointer().tap(0, {540, 400}));
  Step(2);
  EXPECT_EQ(shown(), "") << "the throw itself says nothing";
  ASSERT_FALSE(player->HasBall());
  input->addScript(engine::ScriptedPointer().tap(0, {540, 400}));
  Step(2);
  EXPECT_EQ(overlay->ShownReason(), Qrn_DuelPlayer::kBallComing);
  EXPECT_EQ(shown(), config->GetTxt("txt_play_cannot_0"));
  // It goes once the ball is there (after a moment, so it never flickers).
  ASSERT_TRUE(StepUntil([&] { return player->HasBall(); }, 3));
  EXPECT_TRUE(StepUntil([&] { return !pill->activeSelf(); }, overlay->minTime + 0.1f));

  // Without a ball template there is nothing to throw, and it says so.
  input->addScript(engine::ScriptedPointer().tap(0, {540, 400}));
  Step(2);
  player->m_Ball_Prefab = nullptr;
  StepSeconds(overlay->showTime);
  input->addScript(engine::ScriptedPointer().tap(0, {540, 400}));
  Step(2);
  EXPECT_EQ(shown(), config->GetTxt("txt_play_cannot_1"));
  EXPECT_FALSE(config->GetTxt("txt_play_cannot_1").empty());
}

TEST_F(DuelTutorialTest, EveryStateThatIgnoresATouchHasAReason) {
  Boot(DuelLevel(1, 0));
  enemy->moveSpeed = 0;
  EXPECT_EQ(player->CannotThrowReason(), Qrn_DuelPlayer::kCanThrow) << "before play the screens take the touch";
  game->OnStartGame();
  Step();
  EXPECT_EQ(player->CannotThrowReason(), Qrn_DuelPlayer::kNotReady);
  StepSeconds(0.3f);
  EXPECT_EQ(player->CannotThrowReason(), Qrn_DuelPlayer::kCanThrow);
  ASSERT_TRUE(StepUntil([&] { return player->IsWin(); }, 30));
  EXPECT_EQ(player->CannotThrowReason(), Qrn_DuelPlayer::kAtFinish);
  ASSERT_TRUE(StepUntil([&] { return game->gameState == GameState::Win; }, 10));
  EXPECT_EQ(player->CannotThrowReason(), Qrn_DuelPlayer::kAtFinish);
  StepSeconds(1.1f);
  EXPECT_EQ(player->CannotThrowReason(), Qrn_DuelPlayer::kCanThrow) << "a drag steers the final ball";
  // Every reason has its line in every language (the label check fits them).
  for (int32_t reason : {Qrn_DuelPlayer::kBallComing, Qrn_DuelPlayer::kNoBall, Qrn_DuelPlayer::kNotReady,
                         Qrn_DuelPlayer::kAtFinish})
    EXPECT_FALSE(config->GetTxt("txt_play_cannot_" + std::to_string(reason)).empty()) << reason;
}

TEST_F(DuelTutorialTest, TheFinalBallSaysADragSteersItUntilTheFirstTouchOfItsFlight) {
  Boot(DuelLevel(1, 0));
  MakeOverlay();
  enemy->moveSpeed = 0;
  game->OnStartGame();
  engine::Node* hint = overlay->m_SteerHint_Obj.get();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(StepUntil([&] { return player->IsWin(); }, 30));
  EXPECT_FALSE(hint->activeSelf()) << "on the way to the finish";
  input->addScript(engine::ScriptedPointer().tap(0, {540, 400}));  // before the ball leaves: counts for nothing
  ASSERT_TRUE(StepUntil([&] { return player->SteersFinalBall(); }, 10));
  Step();
  EXPECT_TRUE(hint->activeSelf());
  engine::Node* line = hint->findInDescendants("txt_play_hint_final");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getComponent<engine::Text>()->text, config->GetTxt("txt_play_hint_final"));
  EXPECT_FALSE(config->GetTxt("txt_play_hint_final").empty());

  input->addScript(engine::ScriptedPointer().tap(0, {540, 400}));
  Step(2);
  EXPECT_FALSE(hint->activeSelf()) << "the player has touched: the line has done its work";
  ASSERT_TRUE(player->SteersFinalBall());
  Step(10);
  EXPECT_FALSE(hint->activeSelf()) << "and does not come back in the same flight";
  ASSERT_TRUE(StepUntil([&] { return !player->SteersFinalBall(); }, 10));
  EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
