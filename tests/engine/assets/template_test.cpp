// Object templates: field values by name, references rewired on every copy,
// a lossless round trip through the file format, and errors that name the
// file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/core/layers.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// The gap at 1 matters: a template's "mood": 2 has to become Angry by its value, not by its place
// in the list.
enum class Mood { Calm = 0, Angry = 2 };

// Carries one field of each kind the templates here convert: numbers, a flag, text, vector,
// colour, rotation, enum, list, object references and a nested resource.
class Gate : public Component {
 public:
  int count = 1;
  float speed = 2.5f;
  bool open = false;
  std::string label = "gate";
  Vec3 offset;
  Rgba tint;
  Quat turn;
  Mood mood = Mood::Calm;
  std::vector<int> steps;
  // Written in a file as {"ref": path}, with the path taken from the template's root object. Each
  // copy must end up with a handle to its own door.
  Handle<Node> m_Door_Obj;
  std::vector<Handle<Node>> m_Slots_Obj;
  // Written as a plain resource path; loading the outer template loads this one too, and fails if
  // it can't.
  std::shared_ptr<const Template> m_Piece_Prefab;
  int created = 0;  // runtime state, not a field

  // The strings are the keys allowed under "fields"; any other key is an error. Since created
  // isn't listed, cloning doesn't carry it over.
  template <class Table>
  static void describeFields(Table& t) {
    t.field("count", &Gate::count);
    t.field("speed", &Gate::speed);
    t.field("open", &Gate::open);
    t.field("label", &Gate::label);
    t.field("offset", &Gate::offset);
    t.field("tint", &Gate::tint);
    t.field("turn", &Gate::turn);
    t.field("mood", &Gate::mood);
    t.field("steps", &Gate::steps);
    t.field("m_Door_Obj", &Gate::m_Door_Obj);
    t.field("m_Slots_Obj", &Gate::m_Slots_Obj);
    t.field("m_Piece_Prefab", &Gate::m_Piece_Prefab);
  }

 protected:
  void onCreate() override { created = count; }  // field values are in place before creation
};

// Its owner refers to a component, not an object: the file still names an object, and loading
// fails if that object has no Gate.
class Door : public Component {
 public:
  Handle<Gate> owner;
  float angle = 0;
  template <class Table>
  static void describeFields(Table& t) {
    t.field("owner", &Door::owner);
    t.field("angle", &Door::angle);
  }
};

// A derived component inherits its base's fields.
class SlidingDoor : public Door {
 public:
  float travel = 1;
  template <class Table>
  static void describeFields(Table& t) {
    // Registers owner and angle in the same table. Without this call the "owner" given to the
    // SlidingDoor in kGate would be an unknown field.
    Door::describeFields(t);
    t.field("travel", &SlidingDoor::travel);
  }
};

class TemplateTest : public ::testing::Test {
 protected:
  // Runs once for the suite, as the registry is global. The names are the "type" strings used in
  // the JSON, so they must be registered before a template is loaded.
  static void SetUpTestSuite() {
    auto& r = ComponentRegistry::global();
    r.add<Gate>("Gate");
    r.add<Door>("Door");
    r.add<SlidingDoor>("SlidingDoor");
  }
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder, which TearDown deletes whole.
    root = std::filesystem::temp_directory_path() / ("aa_templates_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Opening an output stream doesn't create folders, so Prefabs must exist before the first
    // write.
    std::filesystem::create_directories(root / "Prefabs");
    write("Prefabs/Piece", R"({"name": "Piece", "layer": "Wall", "components": [{"type": "Door", "fields": {"angle": 45}}]})");
    write("Prefabs/Gate", kGate);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // Takes a resource path without its extension. The stream is a temporary, so the file is flushed
  // and closed when the statement ends and can be loaded straight away.
  void write(const std::string& path, const std::string& text) {
    std::ofstream(root / (path + ".json")) << text;
  }

  // Covers the harder cases together: a reference to a child declared later, a null in a list of
  // references, a nested template whose Door is overridden from outside, and an inactive branch.
  static constexpr const char* kGate = R"({
    "name": "Gate", "layer": "Problem", "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [{"type": "Gate", "fields": {
      "count": 4, "speed": 7.5, "open": true, "label": "Which?", "offset": [0, 1, 0], "tint": "#ff000080",
      "turn": [0, 0, 90], "mood": 2, "steps": [3, 1, 2],
      "m_Door_Obj": {"ref": "Doors/Left"},
      "m_Slots_Obj": [{"ref": "Slots/A"}, {"ref": "Slots/B"}, null],
      "m_Piece_Prefab": "Prefabs/Piece"}}],
    "children": [
      {"name": "Doors", "children": [
        {"name": "Left", "layer": "Wall", "components": [{"type": "SlidingDoor", "fields": {"owner": {"ref": ""}, "travel": 3}}]},
        {"template": "Prefabs/Piece", "name": "Right", "fields": {"Door": {"owner": {"ref": ""}}}}
      ]},
      {"name": "Slots", "active": false, "children": [{"name": "A"}, {"name": "B"}]}
    ]})";

  std::filesystem::path root;
  // Built before SetUp has worked out the folder, so each test calls setRoot before it loads
  // anything.
  Resources resources{""};
  Scene scene;
};

TEST_F(TemplateTest, InstantiatingAppliesFieldsAndRewiresReferencesToTheCopy) {
  resources.setRoot(root);
  auto tpl = loadTemplate("Prefabs/Gate", resources);
  ASSERT_TRUE(tpl);
  Node* a = instantiate(scene, tpl.get());
  // A second copy from the same template, to show below that the two don't share their references.
  Node* b = instantiate(scene, tpl.get());
  ASSERT_TRUE(a && b);

  auto* gate = a->getComponent<Gate>();
  EXPECT_EQ(gate->count, 4);
  EXPECT_EQ(gate->created, 4) << "fields are applied before the creation hook";
  EXPECT_EQ(gate->label, "Which?");
  EXPECT_EQ(gate->mood, Mood::Angry);
  EXPECT_EQ(gate->steps, (std::vector<int>{3, 1, 2}));
  // The last two digits of "#ff000080" are the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(gate->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(a->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(Layers::name(a->layer()), "Problem");
  EXPECT_EQ(gate->m_Door_Obj.get(), a->find("Doors/Left")) << "rewired to the copy, not the prototype";
  EXPECT_EQ(gate->m_Slots_Obj[1].get(), a->find("Slots/B"));
  // The null keeps its place in the list as an empty handle, so later indexes don't shift.
  EXPECT_EQ(gate->m_Slots_Obj[2].get(), nullptr);
  EXPECT_NE(gate->m_Door_Obj.get(), b->getComponent<Gate>()->m_Door_Obj.get());
  ASSERT_TRUE(gate->m_Piece_Prefab);
  EXPECT_EQ(gate->m_Piece_Prefab->root().name(), "Piece");

  auto* sliding = a->find("Doors/Left")->getComponent<SlidingDoor>();
  EXPECT_EQ(sliding->owner.get(), gate);
  EXPECT_EQ(sliding->travel, 3);
  auto* nested = a->find("Doors/Right")->getComponent<Door>();
  EXPECT_EQ(nested->angle, 45) << "a nested template keeps its own values";
  EXPECT_EQ(nested->owner.get(), gate) << "and takes overrides that reference the outer template";
  // A isn't switched off itself; it is inactive because its parent Slots is.
  EXPECT_FALSE(a->find("Slots/A")->activeInHierarchy());
}

TEST_F(TemplateTest, CloningALiveObjectRewiresInsideAndKeepsOutsideReferences) {
  resources.setRoot(root);
  Node* outside = scene.createNode("Outside");
  Node* original = instantiate(scene, loadTemplate("Prefabs/Gate", resources).get());
  auto* gate = original->getComponent<Gate>();
  // Fills the slot that was null with an object outside the cloned tree, which the copy can't map
  // to a child of its own.
  gate->m_Slots_Obj[2] = outside;
  gate->count = 9;

  // The source is the live object, not its template, so the count of 9 set above is what gets
  // copied. The object outside is also the new parent.
  Node* copy = instantiate(scene, *original, outside, InstantiateOptions::inactive());
  auto* copied = copy->getComponent<Gate>();
  EXPECT_EQ(copied->count, 9) << "live field values are copied";
  EXPECT_EQ(copied->created, 0) << "an inactive copy has not been created yet";
  EXPECT_EQ(copied->m_Door_Obj.get(), copy->find("Doors/Left"));
  EXPECT_EQ(copied->m_Slots_Obj[2].get(), outside);
  EXPECT_EQ(copy->parent(), outside);
  // Activation runs the delayed onCreate, which takes created from the copied count: 0 becomes 9.
  copy->setActive(true);
  EXPECT_EQ(copied->created, 9);
}

TEST_F(TemplateTest, RoundTripThroughTheFileFormatIsLossless) {
  resources.setRoot(root);
  auto tpl = loadTemplate("Prefabs/Gate", resources);
  ASSERT_TRUE(tpl);
  nlohmann::json saved = saveTemplate(tpl->root(), resources);
  auto again = Template::fromJson(saved, "saved", resources);
  ASSERT_TRUE(again);
  // Compares two saves rather than the save with the hand-written file, so a value lost or changed
  // on reading back shows up as a difference.
  EXPECT_EQ(saveTemplate(again->root(), resources), saved);
  // Equal JSON alone wouldn't show that the reference was resolved, so the handle is checked
  // against the reloaded tree.
  EXPECT_EQ(again->root().getComponent<Gate>()->m_Door_Obj.get(), again->root().find("Doors/Left"));
}

TEST_F(TemplateTest, BrokenTemplatesNameTheFileObjectAndFieldAndYieldNothing) {
  // The misspelt "cuont" and "positon" are deliberate and must stay: they test that unknown names
  // are refused instead of ignored. The case that refers to itself works only because the text is
  // saved under Prefabs/Broken, the very path it names.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"name": "A", "components": [{"type": "Gate", "fields": {"count": "four"}}]})",
       R"(Prefabs/Broken: object "A", component "Gate", field "count": expected a number)"},
      {R"({"name": "A", "components": [{"type": "Gate", "fields": {"cuont": 1}}]})", R"(field "cuont": no such field)"},
      {R"({"name": "A", "components": [{"type": "Nope"}]})", R"(object "A": unknown component type "Nope")"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Gate", "fields": {"m_Door_Obj": {"ref": "Missing"}}}]}]})",
       R"(object "A/B", component "Gate", field "m_Door_Obj": reference "Missing" names no object)"},
      {R"({"name": "A", "components": [{"type": "Door", "fields": {"owner": {"ref": ""}}}]})", "no component of the referenced type"},
      {R"({"name": "A", "components": [{"type": "Gate", "fields": {"m_Piece_Prefab": "Prefabs/Missing"}}]})",
       R"(field "m_Piece_Prefab": resource "Prefabs/Missing" could not be loaded)"},
      {R"({"name": "A", "components": [{"type": "Gate", "fields": {"m_Piece_Prefab": "../secret"}}]})",
       "must be relative and stay inside the assets folder"},
      {R"({"name": "A", "children": [{"name": "B", "positon": [0, 0, 0]}]})", R"(object "A/B": unknown member "positon")"},
      {R"({"name": "A", "components": [{"type": "Gate", "fields": {"offset": [1, 2]}}]})", "expected an array of 3 numbers"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Broken"}]})", "refers to itself"},
      {R"({"name": "A",, })", "Prefabs/Broken: JSON syntax error at byte"},
  };
  resources.setRoot(root);
  for (const Case& c : cases) {
    write("Prefabs/Broken", c.text);
    resources.setRoot(root);  // a fresh cache and no fault yet
    // Created anew for each case, so a message left by an earlier one can't satisfy the checks.
    LogCapture capture;
    EXPECT_EQ(loadTemplate("Prefabs/Broken", resources), nullptr) << c.text;
    // Reported for the app to stop on.
    EXPECT_EQ(resources.contentFault().rfind("Prefabs/Broken", 0), 0u) << resources.contentFault();
    EXPECT_TRUE(capture.contains(resources.contentFault())) << resources.contentFault();
    EXPECT_TRUE(capture.contains(c.expected)) << c.text << "\n  wanted: " << c.expected
                                              << "\n  got: " << (capture.lines().empty() ? "" : capture.lines().back().text);
  }
}

TEST(ResourcesTest, PathsStayInsideTheAssetsFolder) {
  for (const char* ok : {"Config/TrapConfig", "Prefabs/Mode/Mode_1", "a"}) EXPECT_TRUE(Resources::isSafePath(ok)) << ok;
  // Refused forms: no path, absolute, climbing with "..", empty or "." segments, a drive letter, a
  // backslash and a trailing slash. "a/../../b" shows that a climb in the middle counts too.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../b", "a//b", "a/./b", "C:/x", "a\\b", "a/"})
    EXPECT_FALSE(Resources::isSafePath(bad)) << bad;
  Resources r("/nonexistent");
  LogCapture capture;
  // A missing file gives an empty result and a log line with its path, not an exception.
  EXPECT_FALSE(r.readText("Config/Missing"));
  EXPECT_TRUE(capture.contains("Config/Missing"));
}

}  // namespace
