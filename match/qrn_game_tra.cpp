// The scene anchors and their clearing.
#include "match/qrn_game_tra.h"

#include <vector>

#include "engine/core/scene.h"

Qrn_GameTra* Qrn_GameTra::instance = nullptr;

void Qrn_GameTra::onCreate() { instance = this; }

void Qrn_GameTra::onDestroy() {
  if (instance == this) instance = nullptr;
}

void Qrn_GameTra::Init() {
  OnInit_Scene();
  OnInit_Problem();
  OnInit_Ball();
  OnInit_Effect();
}

void Qrn_GameTra::OnInit_Scene() { ClearChildren(m_Scene_Tra.get()); }
void Qrn_GameTra::OnInit_Problem() { ClearChildren(m_Problem_Tra.get()); }
void Qrn_GameTra::OnInit_Ball() { ClearChildren(m_Ball_Tra.get()); }
void Qrn_GameTra::OnInit_Effect() { ClearChildren(m_Effect_Tra.get()); }
void Qrn_GameTra::OnInit_Mode() { ClearChildren(m_Mode_Tra.get()); }

void Qrn_GameTra::ClearChildren(engine::Node* anchor) {
  if (!anchor) return;
  // Destruction only marks, but a hook run by it may still add children:
  // walk a copy.
  std::vector<engine::Handle<engine::Node>> children;
  for (const auto& child : anchor->children()) children.emplace_back(child.get());
  for (const auto& child : children)
    if (engine::Node* n = child.get()) scene().destroy(n);
}
