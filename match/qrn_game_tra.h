// The game scene's anchors: empty objects under which the match places what it
// creates, sorted by kind, so that a new level clears the last one by emptying
// them. Clearing marks the children for destruction at the end of the frame,
// so what a builder makes right after clearing, in the same frame, stays.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

class Qrn_GameTra : public engine::Component {
 public:
  static Qrn_GameTra* instance;

  engine::Handle<engine::Node> m_Scene_Tra;    // characters, markers, tracks, finishes
  engine::Handle<engine::Node> m_Problem_Tra;  // question gates and reward targets
  engine::Handle<engine::Node> m_Ball_Tra;     // thrown balls
  engine::Handle<engine::Node> m_Effect_Tra;   // effects
  engine::Handle<engine::Node> m_Mode_Tra;     // the current mode object
  engine::Handle<engine::Node> m_Other_Tra;

  // Clears the scene, problem, ball and effect anchors; never the mode anchor.
  void Init();
  void OnInit_Scene();
  void OnInit_Problem();
  void OnInit_Ball();
  void OnInit_Effect();
  void OnInit_Mode();

  template <class Table>
  static void describeFields(Table& t) {
    t.field("m_Scene_Tra", &Qrn_GameTra::m_Scene_Tra);
    t.field("m_Problem_Tra", &Qrn_GameTra::m_Problem_Tra);
    t.field("m_Ball_Tra", &Qrn_GameTra::m_Ball_Tra);
    t.field("m_Effect_Tra", &Qrn_GameTra::m_Effect_Tra);
    t.field("m_Mode_Tra", &Qrn_GameTra::m_Mode_Tra);
    t.field("m_Other_Tra", &Qrn_GameTra::m_Other_Tra);
  }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void ClearChildren(engine::Node* anchor);
};
