// Render components in templates: materials inline or by path, meshes by
// primitive or file, shared primitives, errors that name the field, saving,
// and the material copy on first write surviving a clone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Parses JSON templates into node trees and checks the render components that come out, then
// instantiates, clones, saves and reads them again. SetUp registers the component types first,
// because a template names them by string. Paths such as "tiny", "glass" and "wedge" resolve in
// the fixture folder through the one Resources object that the fixture's parse() hands on. Values
// that cannot be used make parse() return null and fill the error string, while lesser problems go
// only to the log.
class RenderFields : public ::testing::Test {
 protected:
  void SetUp() override { registerRenderComponents(); }
  // The path given here is the one that error messages must name. The error pointer may be left
  // null when a test expects success.
  std::shared_ptr<Template> parse(const std::string& text, std::string* error = nullptr) {
    return Template::parse(text, "Prefabs/Test", resources, error);
  }
  Resources resources{std::string(AA_SOURCE_DIR) + "/tests/fixtures/render"};
};

// Surface and Rail ask for the same primitive with the same size, so that mesh sharing can be
// checked, while one material is inline and the other a path. The colour's alpha of 255 lies far
// outside 0 to 1 on purpose.
const char* kTrack = R"({
  "name": "Track",
  "children": [
    { "name": "Surface",
      "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "primitive": "box", "size": [1, 0.2, 1] } } },
        { "type": "MeshRenderer", "fields": { "material": {
            "color": [0.2, 0.4, 1, 255], "texture": "tiny", "textureScale": [1, 12],
            "transparent": true, "glossiness": 0.1 } } } ] },
    { "name": "Rail",
      "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "primitive": "box", "size": [1, 0.2, 1] } } },
        { "type": "MeshRenderer", "fields": { "material": "glass", "castShadows": false } } ] },
    { "name": "Ramp",
      "components": [ { "type": "MeshFilter", "fields": { "mesh": "wedge" } } ] },
    { "name": "Flag",
      "components": [ { "type": "SpriteRenderer", "fields": { "sprite": "tiny", "pixelsPerUnit": 4 } } ] },
    { "name": "Eye", "components": [ { "type": "Camera", "fields": { "fieldOfView": 40 } } ] }
  ]
})";

TEST_F(RenderFields, ReadsMaterialsAndMeshesInlineAndByPath) {
  auto t = parse(kTrack);
  ASSERT_NE(t, nullptr);
  const Node& root = t->root();
  // The nodes and components belong to the template, so these raw pointers are good only while t
  // is alive.
  auto* surface = root.find("Surface")->getComponent<MeshRenderer>();
  const Material& m = *surface->sharedMaterial();
  EXPECT_EQ(m.color, (Rgba{0.2f, 0.4f, 1, 255}));  // unclamped
  EXPECT_EQ(m.textureScale, (Vec2{1, 12}));
  EXPECT_TRUE(m.transparent);
  EXPECT_FLOAT_EQ(m.glossiness, 0.1f);
  ASSERT_NE(m.texture, nullptr);
  EXPECT_EQ(m.texture->width(), 4);

  auto* rail = root.find("Rail")->getComponent<MeshRenderer>();
  EXPECT_FALSE(rail->castShadows);
  EXPECT_EQ(rail->sharedMaterial()->name, "Glass pane");
  EXPECT_TRUE(rail->sharedMaterial()->transparent);
  // This compares pointers, not contents: a material given by path must be the very object that
  // Resources hands out for it. The cast only drops const for the comparison, and nothing is
  // written through it.
  EXPECT_EQ(rail->sharedMaterial(), std::const_pointer_cast<Material>(resources.load<Material>("glass")));

  // One shared mesh for the same primitive, so the renderer can draw both at once.
  EXPECT_EQ(root.find("Surface")->getComponent<MeshFilter>()->mesh,
            root.find("Rail")->getComponent<MeshFilter>()->mesh);
  EXPECT_EQ(root.find("Ramp")->getComponent<MeshFilter>()->mesh->triangleCount(), 8u);
  auto* flag = root.find("Flag")->getComponent<SpriteRenderer>();
  ASSERT_NE(flag->sprite, nullptr);
  // The picture is 4 x 2 pixels, and at 4 pixels per unit that makes 1 x 0.5.
  EXPECT_EQ(flag->localSize(), (Vec2{1, 0.5f}));
  EXPECT_FLOAT_EQ(root.find("Eye")->getComponent<Camera>()->fieldOfView, 40);
}

TEST_F(RenderFields, InstancesShareTheTemplateMaterialUntilTheyWrite) {
  auto t = parse(kTrack);
  ASSERT_NE(t, nullptr);
  Scene scene;
  Node* a = instantiate(scene, t.get());
  Node* b = instantiate(scene, t.get());
  auto* ra = a->find("Surface")->getComponent<MeshRenderer>();
  auto* rb = b->find("Surface")->getComponent<MeshRenderer>();
  EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
  // material() is the call for writing and gives this renderer its own copy first;
  // sharedMaterial() only looks. Writing through a shared material would change every instance and
  // the template.
  ra->material().textureScale = {1, 30};
  EXPECT_NE(ra->sharedMaterial(), rb->sharedMaterial());
  // The other instance still shows the template's value, so the write went to a copy.
  EXPECT_EQ(rb->sharedMaterial()->textureScale, (Vec2{1, 12}));
  // A clone of the instance that wrote shares its look, and copies again on its own write.
  Node* c = instantiate(scene, *a);
  auto* rc = c->find("Surface")->getComponent<MeshRenderer>();
  EXPECT_EQ(rc->sharedMaterial(), ra->sharedMaterial());
  rc->material().textureScale = {1, 2};
  // If cloning also carried over the mark that a renderer owns its material, c would write
  // straight into a's material and this would read {1, 2}.
  EXPECT_EQ(ra->sharedMaterial()->textureScale, (Vec2{1, 30}));
}

TEST_F(RenderFields, BadValuesNameTheFileTheObjectAndTheField) {
  // Each message is looked for as part of the error, so the wording around it may change. The
  // cases cover a wrong type inside a material, a path that does not load, a path leading out of
  // the folder and a value that is neither object nor path.
  struct Case {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"("material": {"textureScale": "big"})", "field \"material.textureScale\""},
      {R"("material": {"color": "red"})", "field \"material.color\""},
      {R"("material": "Materials/None")", "material \"Materials/None\" could not be loaded"},
      {R"("material": "../outside")", "must be relative"},
      {R"("material": 7)", "a material must be an object or a material path"},
  };
  for (const Case& c : cases) {
    // The faulty component sits on a child, so the error has to name that object and not merely
    // the root.
    std::string text = std::string(R"({"name": "Root", "children": [{"name": "Piece", "components": [
        {"type": "MeshRenderer", "fields": {)") +
                       c.fields + "}}]}]}";
    std::string error;
    LogCapture capture;
    EXPECT_EQ(parse(text, &error), nullptr) << c.fields;
    EXPECT_NE(error.find("Prefabs/Test"), std::string::npos) << error;
    EXPECT_NE(error.find("Piece"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A radius of -1 and 100000 segments are both numbers, so those two cases are refused for their
  // range and not for their type.
  struct MeshCase {
    const char* mesh;
    const char* message;
  } meshes[] = {
      {R"({"primitive": "torus"})", "unknown primitive \"torus\""},
      {R"({"primitive": "sphere", "radius": -1})", "\"radius\" must be a number"},
      {R"({"primitive": "sphere", "segments": 100000})", "\"segments\" must be a number"},
      {R"({"size": [1, 1, 1]})", "a mesh must be a mesh path or"},
      {R"("Meshes/None")", "resource \"Meshes/None\" could not be loaded"},
  };
  for (const MeshCase& c : meshes) {
    // The value is pasted in as raw JSON, which is why the path case brings its own quotes.
    std::string text =
        std::string(R"({"name": "Root", "components": [{"type": "MeshFilter", "fields": {"mesh": )") + c.mesh + "}}]}";
    std::string error;
    LogCapture capture;
    EXPECT_EQ(parse(text, &error), nullptr) << c.mesh;
    EXPECT_NE(error.find("field \"mesh\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(RenderFields, AMissingTextureShowsThePlaceholderAndAnUnknownKeyIsOnlyWarned) {
  LogCapture capture;
  // Unlike a material path that fails to load, which refuses the whole template, a missing texture
  // leaves the material usable.
  auto t = parse(R"({"name": "Root", "components": [{"type": "MeshRenderer", "fields": {
      "material": {"texture": "Sprites/none", "shiny": true}}}]})");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->root().getComponent<MeshRenderer>()->sharedMaterial()->texture, Texture::placeholder());
  EXPECT_TRUE(capture.contains("texture \"Sprites/none\" not found"));
  EXPECT_TRUE(capture.contains("material key \"shiny\" is not known"));
}

// A game component with a list of materials (one per reward target, say).
class MaterialList : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  // Pointing to const suits a mesh that may be shared with other components asking for the same
  // primitive.
  std::shared_ptr<const Mesh> shape;
  // Ties each JSON key to the member it fills; a member left out here would not be read from a
  // template.
  template <class Table>
  static void describeFields(Table& t) {
    t.field("materials", &MaterialList::materials);
    t.field("shape", &MaterialList::shape);
  }
};

TEST_F(RenderFields, ListsOfMaterialsMixPathsAndInlineObjects) {
  // The fixture registers only the render components, so this type must be added before the parse,
  // under the same name the JSON uses.
  ComponentRegistry::global().add<MaterialList>("MaterialList");
  auto t = parse(R"({"name": "Targets", "components": [{"type": "MaterialList", "fields": {
      "materials": ["glass", {"color": "#ff8000"}, null], "shape": {"primitive": "cylinder", "height": 0.2}}}]})");
  ASSERT_NE(t, nullptr);
  const auto& list = t->root().getComponent<MaterialList>()->materials;
  // The null entry keeps its place as an empty pointer and is not skipped, so later positions in a
  // list stay aligned with the file.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->name, "Glass pane");
  // Each pair of hex digits is divided by 255: ff gives 1, 80 gives 128 / 255 or about 0.502, and
  // 00 gives 0. With no alpha digits the alpha is 1.
  EXPECT_EQ(list[1]->color, (Rgba{1, 128 / 255.0f, 0, 1}));
  EXPECT_EQ(list[2], nullptr);
  EXPECT_NEAR(t->root().getComponent<MaterialList>()->shape->bounds().size().y, 0.2f, 1e-5f);
}

TEST_F(RenderFields, SavesWhatItReadsBack) {
  auto t = parse(kTrack);
  ASSERT_NE(t, nullptr);
  // The saved JSON is read by the same parser and the resulting values are compared, not the text,
  // so key order and spelled-out defaults do not matter.
  nlohmann::json saved = saveTemplate(t->root(), resources);
  std::string text = saved.dump();
  auto again = parse(text);
  ASSERT_NE(again, nullptr) << text;
  const Node& root = again->root();
  const Material& m = *root.find("Surface")->getComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(m.textureScale, (Vec2{1, 12}));
  // The alpha of 255 must survive saving as well, so neither direction may clamp colours.
  EXPECT_EQ(m.color, (Rgba{0.2f, 0.4f, 1, 255}));
  EXPECT_TRUE(m.transparent);
  EXPECT_NE(m.texture, nullptr);
  EXPECT_EQ(root.find("Rail")->getComponent<MeshRenderer>()->sharedMaterial()->name, "Glass pane");
  // A box has six faces of two triangles, 12 in all, so the primitive came back as a box; the
  // ramp's 8 show that the mesh given by path was kept too.
  EXPECT_EQ(root.find("Surface")->getComponent<MeshFilter>()->mesh->triangleCount(), 12u);
  EXPECT_EQ(root.find("Ramp")->getComponent<MeshFilter>()->mesh->triangleCount(), 8u);
}

}  // namespace
}  // namespace engine
