// The renderer on SDL's offscreen driver (EGL + llvmpipe): whole frames
// compared with reference pictures, and the parts of the frame a player would
// notice going wrong: batching, per-renderer texture scale, transparency,
// texture re-upload, world pictures and the UI list.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Checks counters as well as the picture: the reference comparison tolerates a small share of
// differing pixels, while a lost object or a skipped shadow pass shows in the stats.
TEST(RendererScreens, LitPrimitivesWithShadows) {
  OffscreenView view;
  ASSERT_TRUE(view.ok());
  buildLitPrimitives(*view.scene);
  Image frame = view.frame();
  // Every object drawn, and the floor has both lit and shadowed parts.
  EXPECT_EQ(view.renderer->stats().objects, 6);
  EXPECT_GT(view.renderer->stats().shadowDrawCalls, 0);
  expectMatchesReference(frame, "lit_primitives");
}

// The scene's shaders and shadow map are made on first need (above) or over
// the frames after the first while only the UI shows (a loading screen): a
// frame drawn after each step of that warm-up is the same picture.
TEST(RendererScreens, LitPrimitivesAfterFramesOfUiAlone) {
  // Each count gets a fresh view and so a renderer that has not warmed up yet; one to four UI
  // frames then stop the warm-up at different points before the scene is first drawn.
  for (int uiFrames = 1; uiFrames <= 4; ++uiFrames) {
    OffscreenView view;
    ASSERT_TRUE(view.ok());
    buildLitPrimitives(*view.scene);
    Rgba grey{0.2f, 0.2f, 0.2f, 1};
    // Opaque and exactly as large as the default 540 x 960 window, which is what lets the renderer
    // hide the scene. If the default size changes, these corners have to follow.
    UiVertex cover[4] = {{{0, 0}, {0, 0}, grey}, {{540, 0}, {1, 0}, grey}, {{540, 960}, {1, 1}, grey}, {{0, 960}, {0, 1}, grey}};
    for (int i = 0; i < uiFrames; ++i) {
      // Queued anew for each frame, because drawing empties the list.
      view.renderer->uiDrawList().addQuad(nullptr, {}, cover);
      view.frame();
      EXPECT_TRUE(view.renderer->stats().sceneHidden);
    }
    // Nothing is queued this time, so this is the first frame in which the scene itself is drawn.
    Image frame = view.frame();
    EXPECT_GT(view.renderer->stats().shadowDrawCalls, 0) << uiFrames;
    // The same reference as in the test without UI frames: the warm-up must leave no trace in the
    // picture.
    expectMatchesReference(frame, "lit_primitives");
  }
}

TEST(RendererScreens, GlassPaneOverATexturedTrack) {
  OffscreenView view;
  ASSERT_TRUE(view.ok());
  buildGlassOverTrack(*view.scene);
  Image frame = view.frame();
  expectMatchesReference(frame, "glass_over_track");
}

// The builder takes the renderer too, since it queues UI quads. They last for one frame, so the
// picture has to be taken from the first frame after it.
TEST(RendererScreens, WorldPicturesUnderTheUi) {
  OffscreenView view;
  ASSERT_TRUE(view.ok());
  buildPicturesAndUi(*view.scene, *view.renderer);
  Image frame = view.frame();
  EXPECT_EQ(view.renderer->stats().uiDrawCalls, 2);  // plain quads together, then the picture
  expectMatchesReference(frame, "pictures_and_ui");
}

// Takes the same two pixels with and without the roof. Comparing a pixel with itself leaves the
// shadow as the difference, whatever the shading across the floor.
TEST(Renderer, ShadowsDarkenTheFloorUnderAnObject) {
  OffscreenView view(200, 200);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  // The small z offset keeps the view line from being exactly vertical, where looking at a target
  // leaves the roll undefined.
  addCamera(s, {0, 10, -0.01f}, {0, 0, 0});  // straight down
  addSun(s, {90, 0, 0});                     // light straight down too
  addMesh(s, "Floor", Mesh::plane({20, 20}), colored({0.8f, 0.8f, 0.8f, 1}), {});
  // The roof spans x 2 to 4, and with the light overhead so does its shadow. Seen from height 10,
  // its lower edge at x = 2, y = 1.9 hides the floor from 2 x 10 / 8.1 = 2.47 on, so the floor
  // between 2 and 2.47 is both shaded and visible.
  addMesh(s, "Roof", Mesh::box({2, 0.2f, 2}), colored({0.8f, 0.8f, 0.8f, 1}), {3, 2, 0});
  // Column 140 sees the floor at x = 2.3, under the roof's edge (the roof, nearer
  // the camera, covers columns 143 to 187); column 40 sees open floor.
  Image lit = view.frame();
  Rgb open = rgbAt(lit, 40, 100), shaded = rgbAt(lit, 140, 100);
  s.find("Roof")->setActive(false);
  Image unshaded = view.frame();
  EXPECT_GT(open.r, 150);
  // Open floor must not change when the roof goes; otherwise the darkening checked next could come
  // from a change in the whole frame.
  EXPECT_NEAR(rgbAt(unshaded, 40, 100).r, open.r, 2);
  // The margin of 30 levels asks for a plain shadow rather than a rounding difference.
  EXPECT_LT(shaded.r + 30, rgbAt(unshaded, 140, 100).r) << "no shadow under the roof";
}

// The shadow map skips the back faces of closed, unmirrored meshes only: each
// of these roofs must still shade the floor under it.
TEST(Renderer, EveryKindOfCasterShadesTheFloor) {
  struct Case {
    const char* what;
    std::shared_ptr<const Mesh> mesh;
    Vec3 scale;
    float tilt;  // degrees about x
  };
  // The cases vary the two things that decide whether back faces may be skipped: whether the mesh
  // is closed, and whether a negative scale turns its winding round. The plane is tried from both
  // sides because it has no second face to cast the shadow instead.
  Case cases[] = {
      {"closed box", Mesh::box({2, 0.2f, 2}), {1, 1, 1}, 0},
      {"mirrored closed box", Mesh::box({2, 0.2f, 2}), {-1, 1, 1}, 0},
      {"closed ball", Mesh::sphere(1), {1, 0.2f, 1}, 0},
      {"plane facing the light", Mesh::plane({2, 2}), {1, 1, 1}, 0},
      {"plane facing away from the light", Mesh::plane({2, 2}), {1, 1, 1}, 180},
  };
  for (const Case& c : cases) {
    OffscreenView view(200, 200);
    ASSERT_TRUE(view.ok());
    Scene& s = *view.scene;
    addCamera(s, {0, 10, -0.01f}, {0, 0, 0});
    addSun(s, {90, 0, 0});
    addMesh(s, "Floor", Mesh::plane({20, 20}), colored({0.8f, 0.8f, 0.8f, 1}), {});
    Node* roof = addMesh(s, "Roof", c.mesh, colored({0.8f, 0.8f, 0.8f, 1}), {3, 2, 0});
    // Mirroring in x about the roof's own centre and tilting about x both leave its extent in x
    // unchanged, so one pixel column serves the different shapes.
    roof->setLocalScale(c.scale);
    roof->setLocalEulerAngles({c.tilt, 0, 0});
    Image shaded = view.frame();
    // Hides the roof but keeps the view, giving the unshaded value of the same pixel.
    roof->setActive(false);
    Image open = view.frame();
    // Column 140 sees the floor under the roof's edge, as below.
    EXPECT_LT(rgbAt(shaded, 140, 100).r + 30, rgbAt(open, 140, 100).r) << c.what << ": no shadow";
  }
}

// A mirrored object's triangles wind the other way on screen: it must still
// show its outside, as the same object unmirrored does.
TEST(Renderer, AMirroredObjectShowsItsOutside) {
  // Index 0 holds the plain box, index 1 the mirrored one.
  Rgb seen[2];
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    OffscreenView view(100, 100);
    ASSERT_TRUE(view.ok());
    Scene& s = *view.scene;
    addCamera(s, {0, 4, -6}, {0, 0, 0});
    addSun(s, {50, 30, 0});
    Node* box = addMesh(s, "Box", Mesh::box({2, 2, 2}), colored({0.8f, 0.8f, 0.8f, 1}), {});
    // A centred box is its own mirror image, so the two pictures should agree. If the winding were
    // not allowed for, the centre pixel would show the inside of a far face, which the slanted sun
    // lights differently.
    box->setLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
    seen[mirrored] = rgbAt(view.frame(), 50, 50);
  }
  EXPECT_NEAR(seen[1].r, seen[0].r, 3);
  EXPECT_NEAR(seen[1].g, seen[0].g, 3);
  EXPECT_NEAR(seen[1].b, seen[0].b, 3);
}

// Interleaves two meshes and three colours so that neighbours in creation order rarely match: few
// draw calls can come only from grouping, not from runs that happen to be alike.
TEST(Renderer, BatchesALevelIntoAFewDrawCalls) {
  OffscreenView view(270, 480);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 50, -40}, {0, 0, 14});
  // The farthest pieces are about 86 units from the camera, so a distance of 120 leaves room for
  // the whole field in the shadow pass.
  addSun(s)->getComponent<DirectionalLight>()->shadowDistance = 120;
  auto box = Mesh::box();
  auto ball = Mesh::sphere();
  std::shared_ptr<Material> materials[] = {colored({1, 0, 0, 1}), colored({0, 1, 0, 1}), colored({0, 0, 1, 1})};
  // Lays out 15 rows of 20, two units apart. Piece 45, for example, is a red box at x = 5 * 2 - 20
  // = -10, z = 2 * 2 = 4.
  for (int i = 0; i < 300; ++i)
    addMesh(s, "piece", i % 2 ? box : ball, materials[i % 3], {float(i % 20) * 2 - 20, 0.5f, float(i / 20) * 2});
  view.frame();
  // Held by reference, so these values are checked before the next frame, which may overwrite
  // them.
  const RenderStats& batched = view.renderer->stats();
  EXPECT_EQ(batched.objects, 300);
  // Colours differ per instance; only mesh and texture split draws.
  EXPECT_EQ(batched.sceneDrawCalls, 2);
  // The shadow pass groups by mesh as well: one call for the boxes and one for the balls.
  EXPECT_EQ(batched.shadowDrawCalls, 2);

  view.renderer->settings().batching = false;
  view.frame();
  // Without batching each piece costs its own call, which also shows that the low count above was
  // due to batching and not to missing pieces.
  EXPECT_EQ(view.renderer->stats().sceneDrawCalls, 300);
}

// The camera at z = -5 looks towards +z. One box is on its axis, one lies behind it, and one is 50
// units aside at a depth of 5, about 84 degrees off the axis. Drawn and culled together account
// for the three.
TEST(Renderer, CullsWhatTheCameraCannotSee) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  addMesh(s, "ahead", Mesh::box(), colored({1, 1, 1, 1}), {0, 0, 0});
  addMesh(s, "behind", Mesh::box(), colored({1, 1, 1, 1}), {0, 0, -10});
  addMesh(s, "far left", Mesh::box(), colored({1, 1, 1, 1}), {-50, 0, 0});
  view.frame();
  EXPECT_EQ(view.renderer->stats().objects, 1);
  EXPECT_EQ(view.renderer->stats().culled, 2);
}

TEST(Renderer, TextureScaleIsPerRendererAfterTheFirstWrite) {
  OffscreenView view(200, 200);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -10}, {0, 0, 0});
  auto shared = std::make_shared<Material>();
  shared->texture = stripeTexture({1, 1, 1, 1}, {0, 0, 0, 1});
  // Unlit, so that a pixel is the plain black or white of the texture and 128 separates them.
  shared->unlit = true;
  Node* left = addMesh(s, "left", Mesh::quad({3, 8}), shared, {-2, 0, 0});
  Node* right = addMesh(s, "right", Mesh::quad({3, 8}), shared, {2, 0, 0});
  // Asking for material() gives this renderer its own copy to change. The two checks that follow
  // make sure that the shared material keeps its scale and that the left quad still uses it.
  right->getComponent<MeshRenderer>()->material().textureScale = {1, 6};
  EXPECT_EQ(shared->textureScale, (Vec2{1, 1}));
  EXPECT_EQ(left->getComponent<MeshRenderer>()->sharedMaterial(), shared);

  Image frame = view.frame();
  // Count light/dark changes down a column through each quad: 1 repeat vs 6.
  auto transitions = [&](int x) {
    int count = 0;
    bool wasLight = rgbAt(frame, x, 30).r > 128;
    // Rows 30 to 169 stay on the quads, which are 8 units high at a distance of 10. Going beyond
    // them would count the background as a stripe.
    for (int y = 31; y < 170; ++y) {
      bool light = rgbAt(frame, x, y).r > 128;
      if (light != wasLight) ++count;
      wasLight = light;
    }
    return count;
  };
  int leftX = 100 - 35, rightX = 100 + 35;  // pixel columns through the two quads
  // One repeat has a single light/dark edge inside it, and six repeats have twelve stripes with
  // eleven edges. The bounds leave a little room for edges that fall near the ends of the column.
  EXPECT_LE(transitions(leftX), 2);
  EXPECT_GE(transitions(rightX), 10);
}

// With an alpha of 0.5, blue over red gives 0.5 * 255 = 127.5 in both channels. A glass drawn
// before the wall would have blended with the clear colour instead of the red.
TEST(Renderer, GlassBlendsOverWhatIsBehindIt) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  auto red = colored({1, 0, 0, 1});
  red->unlit = true;
  auto glass = colored({0, 0, 1, 0.5f});
  glass->unlit = true;
  glass->transparent = true;
  // Added in front-to-back order: sorting must still draw the glass after the wall.
  addMesh(s, "glass", Mesh::quad({2, 2}), glass, {0, 0, 0});
  addMesh(s, "wall", Mesh::quad({10, 10}), red, {0, 0, 2});
  Image frame = view.frame();
  // The glass covers just the middle of the view, so the corner pixel shows the bare wall.
  Rgb mid = rgbAt(frame, 50, 50), edge = rgbAt(frame, 5, 5);
  EXPECT_NEAR(mid.r, 128, 6);
  EXPECT_NEAR(mid.b, 128, 6);
  EXPECT_EQ(edge.r, 255);
  EXPECT_EQ(edge.b, 0);
}

// The first frame has to be drawn before the edit: it puts the red pixel on the GPU, so green in
// the second frame proves a new upload and not merely a late first one.
TEST(Renderer, ChangedPixelsAreUploadedAgain) {
  OffscreenView view(64, 64);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  auto texture = Texture::fromPixels(1, 1, {255, 0, 0, 255});
  auto m = std::make_shared<Material>();
  m->texture = texture;
  m->unlit = true;
  addMesh(s, "quad", Mesh::quad({10, 10}), m, {});
  EXPECT_EQ(rgbAt(view.frame(), 32, 32).r, 255);
  auto& px = texture->editPixels();
  // Still four bytes, as a 1 x 1 RGBA texture needs; the texture's size does not change with its
  // pixels.
  px = {0, 255, 0, 255};
  Rgb c = rgbAt(view.frame(), 32, 32);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.g, 255);
}

TEST(Renderer, AReloadablePictureKeepsOnlyItsGpuCopyOnceDrawn) {
  // Declared before the texture, because the decode callback refers to it for as long as the
  // texture lives.
  int decodes = 0;
  auto picture = Texture::reloadable(1, 1, [&decodes] {
    ++decodes;
    return std::vector<uint8_t>{255, 0, 0, 255};
  });
  // Material and texture are made outside the loop and outlive both windows, so the second one
  // meets a texture that was already uploaded and whose CPU copy is gone.
  auto m = std::make_shared<Material>();
  m->texture = picture;
  m->unlit = true;
  for (int window = 0; window < 2; ++window) {  // the second window's context uploads it afresh
    OffscreenView view(64, 64);
    ASSERT_TRUE(view.ok());
    addCamera(*view.scene, {0, 0, -5}, {0, 0, 0});
    addMesh(*view.scene, "quad", Mesh::quad({10, 10}), m, {});
    EXPECT_EQ(rgbAt(view.frame(), 32, 32).r, 255);
    EXPECT_FALSE(picture->decoded()) << "the CPU copy is let go";
    // The second frame has to draw from the GPU copy; the count checked next would rise if it
    // decoded again.
    EXPECT_EQ(rgbAt(view.frame(), 32, 32).r, 255);
    EXPECT_EQ(decodes, window + 1) << "decoded once per upload";
  }
  // Asking for the pixels runs the callback a third time, with no window open.
  EXPECT_EQ(picture->pixels(), (std::vector<uint8_t>{255, 0, 0, 255})) << "decoded again when asked";
}

// Draws the coverage texture over black, where the result equals the coverage: 255 gives white,
// 128 gives 128 and 0 leaves the ground. With nearest sampling the 2 x 2 texels become four flat
// quarters of the window, so each sample lies well inside one.
TEST(Renderer, CoverageTexturesDrawAsWhiteWithThatAlpha) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  addCamera(*view.scene, {0, 0, -5}, {0, 0, 0});
  // Rows top first: full coverage over half, then none.
  auto glyphs = Texture::fromPixels(2, 2, {255, 128, 0, 0}, "coverage", Texture::Format::Coverage8);
  glyphs->filter = Texture::Filter::Nearest;
  glyphs->mipmaps = false;
  ASSERT_EQ(glyphs->pixels().size(), 4u) << "a byte a pixel";
  Rgba black{0, 0, 0, 1};
  UiVertex v[4] = {{{0, 0}, {0, 0}, black}, {{100, 0}, {1, 0}, black}, {{100, 100}, {1, 1}, black}, {{0, 100}, {0, 1}, black}};
  // Queued first, because the list is drawn in order and the glyph quad has to blend over it.
  view.renderer->uiDrawList().addQuad(nullptr, {}, v);  // a black ground
  for (UiVertex& c : v) c.color = {1, 1, 1, 1};
  view.renderer->uiDrawList().addQuad(glyphs.get(), {}, v);
  Image frame = view.frame();
  EXPECT_EQ(rgbAt(frame, 25, 75).r, 255) << "full coverage: white";
  EXPECT_EQ(rgbAt(frame, 25, 75).b, 255);
  EXPECT_NEAR(rgbAt(frame, 75, 75).g, 128, 2) << "half coverage: half way to white";
  EXPECT_EQ(rgbAt(frame, 50, 25).r, 0) << "no coverage: the ground";
}

// A picture drawn far smaller than it is samples its small mipmap levels:
// every level must be there (a missing one leaves the texture incomplete,
// which GL draws black), and a fine checker must come out as its average.
TEST(Renderer, MipmappedPicturesDrawnSmallShowTheirAverage) {
  OffscreenView view(64, 64);
  ASSERT_TRUE(view.ok());
  auto checker = [](int size, int channels, uint8_t on, uint8_t off) {
    // The size is exact for the channel count: four bytes a texel for colour, one for coverage.
    std::vector<uint8_t> px(static_cast<size_t>(size * size * channels));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int c = 0; c < channels; ++c) {
          bool lit = (x + y) % 2 == 0;
          // With four channels a texel is red where x + y is even and blue where it is odd, with
          // no green and full alpha. The average is therefore 128, 0, 128.
          uint8_t v = c == 3 ? 255 : c == 1 ? 0 : c == 0 ? (lit ? on : off) : (lit ? off : on);
          // With a single channel the texels alternate between on and off, which averages to half
          // coverage.
          if (channels == 1) v = lit ? on : off;
          px[static_cast<size_t>((y * size + x) * channels + c)] = v;
        }
    return px;
  };
  // Red and blue, 64 texels a side; coverage 60 a side (a level of 15, then odd sides).
  auto colour = Texture::fromPixels(64, 64, checker(64, 4, 255, 0), "checker");
  auto glyphs = Texture::fromPixels(60, 60, checker(60, 1, 255, 0), "coverage checker", Texture::Format::Coverage8);
  Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};
  auto quad = [&](const Texture* t, float x0, Rgba c) {
    // Four pixels a side shrinks the 64-texel picture 16 times, which calls for the level 4 texels
    // wide. The 60-texel one shrinks 15 times and falls between the levels 7 and 3 wide, so its
    // odd sizes are used.
    UiVertex v[4] = {{{x0, 0}, {0, 0}, c}, {{x0 + 4, 0}, {1, 0}, c}, {{x0 + 4, 4}, {1, 1}, c}, {{x0, 4}, {0, 1}, c}};
    view.renderer->uiDrawList().addQuad(t, {}, v);
  };
  // Covers the 64 x 64 window in black, so half coverage in white comes out as mid grey.
  UiVertex ground[4] = {{{0, 0}, {0, 0}, black}, {{64, 0}, {1, 0}, black}, {{64, 64}, {1, 1}, black}, {{0, 64}, {0, 1}, black}};
  view.renderer->uiDrawList().addQuad(nullptr, {}, ground);
  quad(colour.get(), 0, white);
  quad(glyphs.get(), 10, white);
  Image frame = view.frame();
  // The quads start at x = 0 and x = 10, so columns 2 and 12 are in the middle of each.
  Rgb purple = rgbAt(frame, 2, 2), grey = rgbAt(frame, 12, 2);
  EXPECT_NEAR(purple.r, 128, 4);
  EXPECT_NEAR(purple.g, 0, 2);
  EXPECT_NEAR(purple.b, 128, 4);
  EXPECT_NEAR(grey.r, 128, 4) << "half coverage over black";
  EXPECT_NEAR(grey.b, 128, 4);
}

// Rows 70 and 30 lie on either side of the view's centre, where the two texel rows meet. A picture
// drawn upside down would swap the colours.
TEST(Renderer, WorldPicturesShowTheirSpriteTheRightWayUp) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  // 2x2 picture, rows top first: top row red, bottom row green.
  auto texture = Texture::fromPixels(2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
  texture->filter = Texture::Filter::Nearest;
  texture->mipmaps = false;
  Node* picture = s.createNode("picture");
  auto* sprite = picture->addComponent<SpriteRenderer>();
  sprite->sprite = Sprite::fromTexture(texture);
  sprite->pixelsPerUnit = 0.5f;  // 4 x 4 units
  Image frame = view.frame();
  Rgb top = rgbAt(frame, 50, 70), bottom = rgbAt(frame, 50, 30);
  EXPECT_EQ(top.r, 255);
  EXPECT_EQ(top.g, 0);
  EXPECT_EQ(bottom.g, 255);
  EXPECT_EQ(bottom.r, 0);

  // The sprite is still set and enabled; with alpha 0 it must leave the background as it was.
  sprite->color = {1, 1, 1, 0};  // fully faded
  Rgb faded = rgbAt(view.frame(), 50, 70);
  Rgba clear = s.find("Camera")->getComponent<Camera>()->clearColor;
  EXPECT_NEAR(faded.b, clear.b * 255, 2);
}

TEST(Renderer, DrawsTheUiListInWindowPixelsOverTheSceneAndClipsIt) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  // An omitted clip is the empty ClipRect, which leaves the quad uncut.
  auto quad = [&](float x0, float y0, float x1, float y1, Rgba c, ClipRect clip = {}) {
    UiVertex v[4] = {{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
    view.renderer->uiDrawList().addQuad(nullptr, clip, v);
  };
  quad(0, 0, 50, 20, {1, 0, 0, 1});                              // bottom-left strip
  quad(0, 50, 100, 100, {0, 1, 0, 1}, ClipRect{0, 0, 30, 100});  // clipped to x < 30
  Image frame = view.frame();
  EXPECT_EQ(rgbAt(frame, 10, 10).r, 255);
  // Inside both the quad and its clip. The next check, at x = 60, is inside the quad but outside
  // the clip.
  EXPECT_EQ(rgbAt(frame, 10, 90).g, 255);
  EXPECT_NE(rgbAt(frame, 60, 90).g, 255);
  // Both quads are untextured and would share a call if their clips were the same.
  EXPECT_EQ(view.renderer->stats().uiDrawCalls, 2);
  // The list is emptied once drawn.
  EXPECT_TRUE(view.renderer->uiDrawList().commands().empty());
  // A frame with nothing queued: quads from the previous one must not come back.
  view.frame();
  EXPECT_EQ(view.renderer->stats().uiDrawCalls, 0);
}

// An opaque layer over the whole window allows the renderer to skip what lies beneath it. The
// other cases each break one condition, opacity or full cover, and everything must then be drawn.
TEST(Renderer, AnOpaqueFullScreenLayerHidesTheSceneAndTheUiUnderIt) {
  OffscreenView view(100, 100);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  addSun(s);
  auto red = colored({1, 0, 0, 1});
  red->unlit = true;
  addMesh(s, "wall", Mesh::quad({100, 100}), red, {});
  auto quad = [&](float x0, float y0, float x1, float y1, Rgba c, ClipRect clip = {}) {
    UiVertex v[4] = {{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
    view.renderer->uiDrawList().addQuad(nullptr, clip, v);
  };
  // Leaves the right half uncovered although the layer's corners span the window.
  const ClipRect left{0, 0, 50, 100};
  struct Case {
    const char* what;
    Rgba layer;
    ClipRect clip;
    bool hides;
  } cases[] = {
      {"opaque", {0, 0, 1, 1}, {}, true},
      {"translucent", {0, 0, 1, 0.5f}, {}, false},
      {"clipped to the left half", {0, 0, 1, 1}, left, false},
  };
  for (const Case& c : cases) {
    // The three quads have different clips, so they cannot merge and the call count tells which
    // were drawn: three normally, two when the one under the layer is dropped.
    quad(0, 0, 30, 30, {0, 1, 0, 1}, ClipRect{0, 0, 40, 100});  // under the layer
    quad(0, 0, 100, 100, c.layer, c.clip);
    quad(60, 60, 90, 90, {1, 1, 1, 1}, ClipRect{50, 0, 100, 100});  // over it
    Image frame = view.frame();
    const RenderStats& stats = view.renderer->stats();
    EXPECT_EQ(stats.sceneHidden, c.hides) << c.what;
    EXPECT_EQ(stats.sceneDrawCalls == 0, c.hides) << c.what;
    EXPECT_EQ(stats.uiDrawCalls, c.hides ? 2 : 3) << c.what;
    EXPECT_EQ(rgbAt(frame, 75, 75).g, 255) << c.what << ": the layer over it is drawn";
    if (c.hides) {
      // The first point lies where the hidden green quad would be, the second where only the red
      // wall is behind the layer.
      Rgb under = rgbAt(frame, 10, 10), middle = rgbAt(frame, 40, 50);
      EXPECT_EQ(under.b, 255) << "the layer, not what it hides";
      EXPECT_EQ(under.g, 0);
      EXPECT_EQ(middle.r, 0);
      EXPECT_EQ(middle.b, 255);
    } else {
      // This point is outside the white quad. The translucent layer leaves half the wall's red,
      // about 127, and the clipped one does not reach x = 75 at all.
      EXPECT_GT(rgbAt(frame, 75, 20).r, 100) << c.what << ": the scene shows through";
    }
  }
}

TEST(Renderer, SurvivesBadMeshesAndAMissingCamera) {
  OffscreenView view(64, 64);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  // Starts after the view is made, so the total counted below is for the frames drawn here.
  LogCapture capture;
  view.frame();  // no camera: a warning, the UI still drawn
  EXPECT_TRUE(capture.contains("no enabled camera"));
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  auto broken = std::make_shared<Mesh>();
  broken->name = "broken";
  broken->positions = {{0, 0, 0}, {1, 0, 0}};
  // Index 7 points past the two vertices there are. The renderer has to notice before drawing, as
  // the index comes straight from the mesh.
  broken->indices = {0, 1, 7};
  addMesh(s, "broken", broken, colored({1, 1, 1, 1}), {});
  view.frame();
  view.frame();
  // One for the missing camera and one for the mesh, although the broken mesh met two frames.
  EXPECT_EQ(capture.count(LogLevel::Warning), 2u) << "each problem is reported once";
  EXPECT_TRUE(capture.contains("\"broken\""));
}

TEST(Renderer, FollowsAResizedWindowAndSavesScreenshots) {
  OffscreenView view(120, 200);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  auto red = colored({1, 0, 0, 1});
  red->unlit = true;
  addMesh(s, "wall", Mesh::quad({100, 100}), red, {});
  view.window->setSize(160, 90);
  // Lets the window take in its new size before the renderer draws.
  view.window->pollEvents();
  std::string path = ::testing::TempDir() + "render_screenshot.png";
  // A file left by an earlier run would otherwise load and pass for this one.
  std::remove(path.c_str());
  // Only a request: the picture is written in the course of the next frame, so it has to come
  // before frame().
  view.renderer->requestScreenshot(path);
  Image frame = view.frame();
  EXPECT_EQ(frame.width, 160);
  EXPECT_EQ(frame.height, 90);
  auto saved = Image::loadPng(path);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->width, 160);
  EXPECT_EQ(saved->pixel(80, 45)[0], 255);
  // The saved file must be opaque, since the window's alpha would otherwise show in image viewers.
  EXPECT_EQ(saved->pixel(80, 45)[3], 255);
}

TEST(Renderer, DrawsWhatATemplateDescribes) {
  // Comes before parsing and instantiating, which need the component types that the template
  // names.
  registerRenderComponents();
  Resources resources(std::string(AA_SOURCE_DIR) + "/tests/fixtures/render");
  auto t = Template::parse(R"({"name": "Level", "children": [
      {"name": "Eye", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
      {"name": "Wall", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"primitive": "quad", "size": [20, 20]}}},
        {"type": "MeshRenderer", "fields": {"material": {"color": [0, 1, 0, 1], "unlit": true}}}]},
      {"name": "Pane", "position": [0, 0, -1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"primitive": "quad"}}},
        {"type": "MeshRenderer", "fields": {"material": "glass"}}]}]})",
                           "Prefabs/Level", resources);
  ASSERT_NE(t, nullptr);
  OffscreenView view(64, 64);
  ASSERT_TRUE(view.ok());
  // Builds nodes in the scene, including the camera, so no helper adds one here.
  instantiate(*view.scene, t.get());
  Image frame = view.frame();
  // The wall and the pane; the node with the camera has no mesh and is not counted.
  EXPECT_EQ(view.renderer->stats().objects, 2);
  EXPECT_EQ(rgbAt(frame, 2, 2).g, 255);  // the wall, unlit
  // The wall is unlit pure green and has no blue, so blue in the middle comes from the pane in
  // front of it.
  EXPECT_GT(rgbAt(frame, 32, 32).b, rgbAt(frame, 2, 2).b + 40) << "the glass tints the middle";
}

// A null window stands for running without graphics. Stepping still has to empty the UI list, or
// it would grow with every step, while the viewport keeps a usable default size for layout.
TEST(Renderer, HeadlessDrawsNothingAndEmptiesTheUiList) {
  Scene scene;
  auto* renderer = scene.addSystem<Renderer>(nullptr);
  EXPECT_FALSE(renderer->hasContext());
  UiVertex v[4] = {};
  renderer->uiDrawList().addQuad(nullptr, {}, v);
  scene.step(1.0f / 60);
  EXPECT_TRUE(renderer->uiDrawList().commands().empty());
  EXPECT_TRUE(renderer->readPixels().empty());
  EXPECT_EQ(renderer->viewportSize(), (Vec2i{540, 960}));
}

TEST(Renderer, ReleasesTheGpuCopyOfADestroyedMesh) {
  OffscreenView view(64, 64);
  ASSERT_TRUE(view.ok());
  Scene& s = *view.scene;
  addCamera(s, {0, 0, -5}, {0, 0, 0});
  Node* piece = addMesh(s, "piece", Mesh::box(), colored({1, 1, 1, 1}), {});
  view.frame();
  // Read before the node is destroyed, since the mesh goes with it.
  uint32_t buffer = piece->getComponent<MeshFilter>()->mesh->gpu.vertexBuffer;
  // Zero would mean that the mesh was never uploaded, and the checks that follow would prove
  // nothing.
  ASSERT_NE(buffer, 0u);
  EXPECT_TRUE(glIsBuffer(buffer));
  s.destroy(piece);  // the last owner of the mesh: its GL names are queued...
  view.frame();
  view.frame();  // ...and deleted by the renderer on its next frame
  // The query needs a live GL context, so the view has to remain open until here.
  EXPECT_FALSE(glIsBuffer(buffer));
  EXPECT_TRUE(gpuGarbage().empty());
}

}  // namespace
}  // namespace engine
