// Object templates from arbitrary text: parsed against a component with every
// field kind, instantiated into a scene, and written back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "fuzz/fuzz_support.h"

namespace {

// The values skip 1, so a number between the two enumerators names no mood.
enum class Mood { Calm = 0, Angry = 2 };

class Probe : public engine::Component {
 public:
  int count = 1;
  uint32_t mask = 0;
  int64_t big = 0;
  float speed = 2.5f;
  double exact = 0;
  bool open = false;
  std::string label;
  engine::Vec2 size;
  engine::Vec2i cell;
  engine::Vec3 offset;
  engine::Rgba tint;
  engine::Quat turn;
  Mood mood = Mood::Calm;
  std::vector<int> steps;
  std::vector<engine::Vec3> path;
  engine::Handle<engine::Node> m_Door_Obj;
  std::vector<engine::Handle<engine::Node>> m_Slots_Obj;
  engine::Handle<Probe> m_Peer;
  std::shared_ptr<const engine::Template> m_Piece_Prefab;

  // Table is a template parameter, so the same list serves whatever visitor offers field(name,
  // member pointer). A member added to Probe is not reached through this list until it gets a line
  // here.
  template <class Table>
  static void describeFields(Table& t) {
    t.field("count", &Probe::count);
    t.field("mask", &Probe::mask);
    t.field("big", &Probe::big);
    t.field("speed", &Probe::speed);
    t.field("exact", &Probe::exact);
    t.field("open", &Probe::open);
    t.field("label", &Probe::label);
    t.field("size", &Probe::size);
    t.field("cell", &Probe::cell);
    t.field("offset", &Probe::offset);
    t.field("tint", &Probe::tint);
    t.field("turn", &Probe::turn);
    t.field("mood", &Probe::mood);
    t.field("steps", &Probe::steps);
    t.field("path", &Probe::path);
    t.field("m_Door_Obj", &Probe::m_Door_Obj);
    t.field("m_Slots_Obj", &Probe::m_Slots_Obj);
    t.field("m_Peer", &Probe::m_Peer);
    t.field("m_Piece_Prefab", &Probe::m_Piece_Prefab);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceLog();
  // The fuzzer calls this function once per input in the same process, so the registration sits in
  // a static initializer that runs on the first call only, before the first parse.
  static const bool registered = [] {
    engine::ComponentRegistry::global().add<Probe>("Probe");
    return true;
  }();
  (void)registered;
  // Nested templates resolve under a folder with no files: they load as nothing.
  static engine::Resources resources{std::filesystem::path("/nonexistent")};
  // The resources object outlives a single run, so the root is set again before each input.
  resources.setRoot("/nonexistent");
  std::string error;
  // The input carries no terminating zero, so its length travels with it in the view.
  auto tpl = engine::Template::parse(std::string_view(reinterpret_cast<const char*>(data), size), "Prefabs/Fuzz",
                                     resources, &error);
  // Rejected text is an ordinary result and ends the run normally.
  if (!tpl) return 0;
  (void)engine::saveTemplate(tpl->root(), resources);
  // Declared after tpl, so it is destroyed first and the template outlives the nodes made from it.
  engine::Scene scene;
  engine::instantiate(scene, tpl.get());
  // One frame of a sixtieth of a second, so that the scene is run and not just built.
  scene.step(1.0f / 60);
  return 0;
}
