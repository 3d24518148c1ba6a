// UiImage geometry: fills, slicing and preserved aspect, and the draw list built from it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// Half the cross product of edges ab and ac, so with y up a counter-clockwise triangle is
// positive: (0,0), (1,0), (0,1) gives 0.5. Corners are looked up through the index list, three
// entries per triangle.
float signedArea(const UiMesh& m, size_t tri) {
  const Vec2 a = m.vertices[m.indices[tri * 3]].position, b = m.vertices[m.indices[tri * 3 + 1]].position,
             c = m.vertices[m.indices[tri * 3 + 2]].position;
  return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Adds up signed triangle areas, so a gap lowers the sum and an overlap counts twice and raises
// it. The small negative tolerance lets zero-area slivers through while still catching reversed
// winding. An empty mesh gives 0.
float area(const UiMesh& m) {
  float sum = 0;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    float a = signedArea(m, t);
    EXPECT_GE(a, -1e-3f) << "triangle " << t << " winds clockwise";
    sum += a;
  }
  return sum;
}

// Starts inside out, with min above max, so the first vertex replaces both corners. A mesh without
// vertices stays inside out and fails the box checks.
struct Bounds {
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
// Looks at every vertex, whether or not a triangle uses it, so a stray unused vertex also widens
// the box.
Bounds boundsOf(const UiMesh& m) {
  Bounds b;
  for (const UiVertex& v : m.vertices) {
    b.min = {std::fmin(b.min.x, v.position.x), std::fmin(b.min.y, v.position.y)};
    b.max = {std::fmax(b.max.x, v.position.x), std::fmax(b.max.y, v.position.y)};
  }
  return b;
}

// A 200 x 100 rectangle centred on the origin.
const UiRect kRect{-100, -50, 200, 100};

// Each case keeps a quarter of the rectangle: 0.25 of the 200 width is 50, so a left fill ends at
// x = -50 and a right fill starts at x = 50. The uvs must be cut by the same share, or the picture
// would be squeezed instead of revealed.
TEST(UiImage, LinearFillsCutTheQuadAndItsUvs) {
  UiImage img;
  img.type = UiImage::Type::Filled;
  struct Case {
    UiImage::FillMethod method;
    int origin;
    Vec2 min, max, uvMin, uvMax;
  };
  for (Case c :
       {Case{UiImage::FillMethod::Horizontal, UiImage::kOriginLeft, {-100, -50}, {-50, 50}, {0, 0}, {0.25f, 1}},
        Case{UiImage::FillMethod::Horizontal, UiImage::kOriginRight, {50, -50}, {100, 50}, {0.75f, 0}, {1, 1}},
        Case{UiImage::FillMethod::Vertical, UiImage::kOriginBottom, {-100, -50}, {100, -25}, {0, 0}, {1, 0.25f}},
        Case{UiImage::FillMethod::Vertical, UiImage::kOriginTop, {-100, 25}, {100, 50}, {0, 0.75f}, {1, 1}}}) {
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = 0.25f;
    UiMesh m;
    img.buildMesh(kRect, m);
    ASSERT_EQ(m.vertices.size(), 4u);
    // Vertices 0 and 2 are the quad's opposite corners, minimum and maximum, so these two pin down
    // the whole rectangle.
    EXPECT_EQ(m.vertices[0].position, c.min);
    EXPECT_EQ(m.vertices[2].position, c.max);
    EXPECT_EQ(m.vertices[0].uv, c.uvMin);
    EXPECT_EQ(m.vertices[2].uv, c.uvMax);
  }
  // Out-of-range and broken amounts draw nothing or everything, never garbage.
  for (float amount : {-1.0f, 0.0f, NAN}) {
    // The image still has the last case's vertical fill from the top; only the amount changes. NAN
    // compares false with everything, so it needs handling apart from the range limits.
    img.fillAmount = amount;
    UiMesh m;
    img.buildMesh(kRect, m);
    EXPECT_TRUE(m.indices.empty());
  }
  // Anything above 1 counts as a full fill, so the area is the whole 20000.
  img.fillAmount = 7;
  UiMesh m;
  img.buildMesh(kRect, m);
  EXPECT_NEAR(area(m), 200 * 100, 0.01f);
}

// Expected areas are the amount times 20000, and the box tells which side was swept, which area
// alone can't: both half fills cover 10000. The sweep is measured as if the rectangle were a
// square. An eighth turn from the left therefore ends exactly on the top-left corner, leaving the
// triangle (-100,0), (-100,50), (0,0) with area 2500, though the true angle there is well under 45
// degrees.
TEST(UiImage, Radial360FillSweepsFromItsOrigin) {
  UiImage img;
  img.type = UiImage::Type::Filled;
  img.fillMethod = UiImage::FillMethod::Radial360;
  struct Case {
    const char* name;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vec2 boxMin, boxMax;
  };
  for (Case c : {
           // Clockwise from the bottom (y up): bottom, then left, then top.
           Case{"half cw from bottom", UiImage::kRadialBottom, true, 0.5f, 10000, {-100, -50}, {0, 50}},
           Case{"half ccw from bottom", UiImage::kRadialBottom, false, 0.5f, 10000, {0, -50}, {100, 50}},
           Case{"quarter cw from top", UiImage::kRadialTop, true, 0.25f, 5000, {0, 0}, {100, 50}},
           Case{"quarter ccw from right", UiImage::kRadialRight, false, 0.25f, 5000, {0, 0}, {100, 50}},
           Case{"eighth cw from left ends on a corner", UiImage::kRadialLeft, true, 0.125f, 2500, {-100, 0}, {0, 50}},
           Case{"full", UiImage::kRadialBottom, true, 1.0f, 20000, {-100, -50}, {100, 50}},
       }) {
    SCOPED_TRACE(c.name);
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    UiMesh m;
    img.buildMesh(kRect, m);
    EXPECT_NEAR(area(m), c.area, 0.5f);
    Bounds b = boundsOf(m);
    EXPECT_NEAR(b.min.x, c.boxMin.x, 0.01f);
    EXPECT_NEAR(b.min.y, c.boxMin.y, 0.01f);
    EXPECT_NEAR(b.max.x, c.boxMax.x, 0.01f);
    EXPECT_NEAR(b.max.y, c.boxMax.y, 0.01f);
    // UVs follow positions across the rectangle.
    for (const UiVertex& v : m.vertices) {
      // Maps x from -100..100 and y from -50..50 onto 0..1, so vertices added where the sweep
      // crosses an edge are checked as well as the corners.
      EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4f);
      EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-4f);
    }
  }
}

TEST(UiImage, SlicedKeepsBordersAndPreserveAspectFits) {
  UiImage img;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Texture::white();
  sprite->size = {40, 40};
  img.sprite = sprite;
  img.type = UiImage::Type::Sliced;
  img.sliceMin = {10, 10};
  img.sliceMax = {10, 10};
  UiMesh m;
  img.buildMesh(kRect, m);
  // Nine pieces with four vertices each: neighbours share none, because every piece is its own
  // quad.
  ASSERT_EQ(m.vertices.size(), 9u * 4);
  // The bottom-left corner piece keeps 10 units and a quarter of the uvs.
  EXPECT_EQ(m.vertices[2].position, (Vec2{-90, -40}));
  // A border of 10 out of the sprite's 40 pixels is 0.25 in uv, however large the rectangle is.
  EXPECT_EQ(m.vertices[2].uv, (Vec2{0.25f, 0.25f}));
  EXPECT_NEAR(area(m), 20000, 0.01f);
  // Smaller than both borders: they shrink together, the middle disappears.
  img.buildMesh({0, 0, 10, 10}, m);
  // Borders of 10 + 10 don't fit into 10, so each is halved to 5. Only the four 5 x 5 corners have
  // any size, giving 16 vertices and an area of 100. The mesh held 36 vertices before, so
  // buildMesh must replace its contents, not append.
  EXPECT_EQ(m.vertices.size(), 4u * 4);
  EXPECT_NEAR(area(m), 100, 0.01f);

  img.type = UiImage::Type::Simple;
  // The image holds the same shared sprite, so the new 2:1 size reaches it without reassigning.
  // Fitted into 100 x 100 it becomes 100 x 50, centred with 25 free below and above.
  sprite->size = {200, 100};
  img.preserveAspect = true;
  img.buildMesh({0, 0, 100, 100}, m);
  EXPECT_EQ(m.vertices[0].position, (Vec2{0, 25}));
  EXPECT_EQ(m.vertices[2].position, (Vec2{100, 75}));
}

TEST(UiImage, DrawListCarriesTextureClipAndGroupAlpha) {
  uitest::UiScene s({540, 960});
  auto sprite = Sprite::fromTexture(Texture::white(), "white");
  UiImage* a = s.image("A", {0, 0}, {200, 200});
  a->sprite = sprite;
  a->color = {1, 0, 0, 255};  // unclamped alpha: drawn fully opaque
  UiImage* b = s.image("B", {0, 0}, {100, 100});
  b->node().addComponent<CanvasGroup>()->alpha = 0.5f;
  UiImage* hidden = s.image("Hidden", {0, 0}, {100, 100});
  hidden->node().setActive(false);
  s.ui->buildDrawList(s.scene);
  const UiDrawList& list = s.ui->drawList();
  // The two images differ in texture, so they can't share a command. The inactive one adds neither
  // a command nor vertices, which leaves two quads, or 8 vertices.
  ASSERT_EQ(list.commands().size(), 2u);  // textured, then untextured
  EXPECT_EQ(list.commands()[0].texture, sprite->texture.get());
  EXPECT_EQ(list.vertices().size(), 8u);
  EXPECT_EQ(list.vertices()[0].color, (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(list.vertices()[0].position, (Vec2{220, 430}));  // 200 units are 100 pixels
  // Vertex 4 is the first of the second quad, B, whose alpha is halved by the group on its own
  // node.
  EXPECT_FLOAT_EQ(list.vertices()[4].color.a, 0.5f);
}

}  // namespace
}  // namespace engine
