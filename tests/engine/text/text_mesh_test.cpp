// 3D text: the mesh follows the text, sits on its anchor in local space, uses
// the atlas through an unlit transparent material, and loads from templates.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/text/font_atlas.h"
#include "engine/text/text_components.h"
#include "engine/text/text_mesh.h"
#include "text_fixture.h"

using namespace engine;

namespace {

// Each glyph is four vertices of its own. The mesh must already exist, so call this only after
// refresh(), setText() or a scene step.
size_t quadsOf(const TextMesh& t) { return t.mesh()->positions.size() / 4; }

}  // namespace

TEST(TextMesh, BuildsQuadsIntoTheMeshFilterAndFollowsTextChanges) {
  Scene scene;
  Node* node = scene.createNode("Label");
  auto* text = node->addComponent<TextMesh>();
  text->text = "A+B";
  // Builds the mesh at once, without waiting for a scene step. The test never adds a MeshFilter,
  // so the one found below was put there by the text component.
  text->refresh();
  auto* filter = node->getComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(filter->mesh, text->mesh());
  EXPECT_EQ(quadsOf(*text), 3u);
  // Two triangles per quad: 3 glyphs × 6 indices = 18, over 3 × 4 = 12 vertices.
  EXPECT_EQ(text->mesh()->indices.size(), 18u);
  EXPECT_EQ(text->mesh()->uvs.size(), text->mesh()->positions.size());
  // Triangles face -z, towards a camera looking along +z.
  const auto& p = text->mesh()->positions;
  const auto& idx = text->mesh()->indices;
  // The cross product of two edges gives the side a triangle faces by its winding. A negative z is
  // the front side here; swapping two indices would flip the sign.
  EXPECT_LT(cross(p[idx[1]] - p[idx[0]], p[idx[2]] - p[idx[0]]).z, 0);

  const uint64_t version = text->mesh()->version;
  text->text = "A+B=C";  // a plain field write is picked up in the late tick
  scene.step(1 / 60.0f);
  EXPECT_EQ(quadsOf(*text), 5u);
  // The version is how a rebuild is noticed. It must grow when the content changes and stay the
  // same over an idle step.
  EXPECT_GT(text->mesh()->version, version);
  const uint64_t rebuilt = text->mesh()->version;
  scene.step(1 / 60.0f);
  EXPECT_EQ(text->mesh()->version, rebuilt);  // nothing changed, nothing rebuilt
  // setText rebuilds immediately, with no step in between. Empty text keeps a mesh object without
  // vertices and not a null pointer, so quadsOf can still read it.
  text->setText("");
  EXPECT_EQ(quadsOf(*text), 0u);
}

TEST(TextMesh, AnchorsPlaceTheBlockAroundTheOrigin) {
  Scene scene;
  auto* text = scene.createNode("Label")->addComponent<TextMesh>();
  text->fontSize = 40;
  text->characterSize = 0.25f;  // one em = 1 unit
  struct Case {
    TextAnchor anchor;
    float x, y;  // where the origin sits in the block, 0..1 from bottom-left
  };
  for (Case c : {Case{TextAnchor::MiddleCenter, 0.5f, 0.5f}, Case{TextAnchor::UpperLeft, 0, 1},
                 Case{TextAnchor::LowerRight, 1, 0}, Case{TextAnchor::MiddleLeft, 0, 0.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    text->anchor = c.anchor;
    text->setText("Gate\nOpen now");
    // Read after setText, because the anchor was written as a plain field and takes effect with
    // that rebuild.
    const Bounds& b = text->bounds();
    // Finds the point at the fraction c.x of the block's width and expects it at zero. For
    // LowerRight, c.x is 1, so max.x must be 0, and c.y is 0, so min.y must be 0.
    EXPECT_NEAR(b.min.x + (b.max.x - b.min.x) * c.x, 0, 1e-4f);
    EXPECT_NEAR(b.min.y + (b.max.y - b.min.y) * c.y, 0, 1e-4f);
    // Two lines of 1-unit letters.
    EXPECT_NEAR(b.max.y - b.min.y, (FontAtlas::shared().lineHeight(40) * 2) / 40, 0.05f);
  }
  // Left-aligned lines start together; centred lines share a centre.
  text->anchor = TextAnchor::MiddleCenter;
  // The anchor places the whole block, while alignment shifts the lines within it. The anchor
  // stays centred here so that only alignment changes.
  text->alignment = TextAlignment::Left;
  text->setText("I\nIIIIII");
  const auto& p = text->mesh()->positions;
  // "I" is a single quad, so vertex 0 starts the first line and vertex 4 starts the second.
  EXPECT_NEAR(p[0].x, p[4].x, 0.01f);
  text->alignment = TextAlignment::Center;
  text->setText("I\nIIIIII");
  // Centred, the one-letter line starts well to the right of the six-letter line. The positions
  // are read from the mesh again because setText has rebuilt it.
  EXPECT_GT(text->mesh()->positions[0].x, text->mesh()->positions[4].x + 0.5f);
}

TEST(TextMesh, DrawsTheAtlasWithAnUnlitTransparentMaterialOfItsOwn) {
  Scene scene;
  Node* node = scene.createNode("Label");
  auto shared = std::make_shared<Material>();
  shared->name = "SharedLabel";
  // The renderer and its material are in place before the text component is added, as on a node
  // whose material others also use. Writing the atlas into that material would change every object
  // that shares it.
  node->addComponent<MeshRenderer>()->setSharedMaterial(shared);
  auto* text = node->addComponent<TextMesh>();
  text->color = {1, 0, 0, 1};
  text->setText("x<color=#00ff00>y</color>");
  const auto& material = node->getComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material, shared);  // the template's material is copied, never written
  EXPECT_TRUE(shared->texture == nullptr);
  EXPECT_EQ(material->name, "SharedLabel");
  EXPECT_TRUE(material->unlit);
  EXPECT_TRUE(material->transparent);
  EXPECT_FALSE(material->castShadows);
  EXPECT_EQ(material->texture, FontAtlas::shared().texture());
  // Two letters with four vertices each; vertex 4 is the first of "y", where the tag's green
  // replaces the component's red.
  ASSERT_EQ(text->vertexColors().size(), 8u);
  EXPECT_EQ(text->vertexColors()[0], (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(text->vertexColors()[4], (Rgba{0, 1, 0, 1}));
}

TEST(TextMesh, LoadsFromATemplateAndClonesIntoItsOwnMesh) {
  registerRenderComponents();  // clones copy the mesh filter and renderer too
  registerTextComponents();
  registerTextComponents();  // harmless twice
  const ComponentType* type = ComponentRegistry::global().find("TextMesh");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"text", "fontSize", "characterSize", "color", "anchor", "alignment", "lineSpacing", "richText"})
    EXPECT_NE(type->field(field), nullptr) << field;

  Resources resources(engine::testing::gameResources().root());
  std::string error;
  auto tpl = Template::parse(R"({"name": "Option", "components": [
      {"type": "TextMesh", "fields": {"text": "42%", "fontSize": 60, "characterSize": 0.1,
                                      "color": "#ffcc00", "anchor": 4, "lineSpacing": 1.2}}]})",
                             "Prefabs/Option", resources, &error);
  ASSERT_NE(tpl, nullptr) << error;
  Scene scene;
  Node* a = instantiate(scene, tpl.get());
  // Copies a live node and not the template, so the first text already has a mesh and material
  // that the copy must not go on sharing.
  Node* b = instantiate(scene, *a);
  auto* ta = a->getComponent<TextMesh>();
  auto* tb = b->getComponent<TextMesh>();
  ASSERT_NE(ta, nullptr);
  ASSERT_NE(tb, nullptr);
  EXPECT_EQ(ta->text, "42%");
  EXPECT_FLOAT_EQ(ta->fontSize, 60);
  EXPECT_EQ(ta->anchor, TextAnchor::MiddleCenter);
  // Neither a step nor refresh() has run, so the text must be built by the time instantiate
  // returns.
  EXPECT_EQ(quadsOf(*ta), 3u);
  EXPECT_NE(ta->mesh(), tb->mesh());
  tb->setText("7");
  EXPECT_EQ(quadsOf(*ta), 3u);  // the clone's change stays on the clone
  EXPECT_EQ(b->getComponent<MeshFilter>()->mesh, tb->mesh());
  // The clone already receives a copied mesh filter, so its text has to reuse that one and point
  // it at its own mesh; adding a second would fail here.
  EXPECT_EQ(b->getComponents<MeshFilter>().size(), 1u);
  EXPECT_NE(b->getComponent<MeshRenderer>()->sharedMaterial(), a->getComponent<MeshRenderer>()->sharedMaterial());

  auto font = resources.load<Font>("Fonts/DejaVuSans");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->hasGlyph(U'Ж'));
}
