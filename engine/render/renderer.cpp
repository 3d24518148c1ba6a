#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mip_chain.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/picture_loader.h"
#include "engine/render/shader_program.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Rows of a picture flipped for upload at a time: about this many bytes.
constexpr size_t kUploadBandBytes = 256 * 1024;

// Attribute locations shared by the mesh programs; 3..9 are per instance.
enum : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7, kUvTransform = 8, kParams = 9 };

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;  // scale xy, offset zw
layout(location = 9) in vec4 iParams;       // glossiness, unlit, receives shadows
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vLight;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The cofactor matrix: the inverse transpose up to scale, without a division,
  // signed so that mirrored objects keep outward normals.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float handedness = sign(dot(c0, cross(c1, c2)));
  vNormal = cofactor * aNormal * handedness;
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  vParams = vec4(iParams.xyz, handedness);  // w: -1 where mirrored, its faces wound the other way
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vLight;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadows;
out vec4 fragColor;

float lightVisible(vec3 n, vec3 l) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0006 + 0.002 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
  // Four taps, each filtered over 2 x 2 texels by the comparison sampler and
  // 1.5 texels apart: the soft edge of a 3 x 3 grid of taps at under half the cost.
  float sum = 0.0;
  for (int y = 0; y <= 1; ++y)
    for (int x = 0; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * 1.5 * uShadowTexel, p.z - bias));
  return sum / 4.0;
}

void main() {
  vec4 base = clamp(vColor, 0.0, 1.0) * texture(uTexture, vUv);
  if (vParams.y > 0.5) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (gl_FrontFacing != (vParams.w >= 0.0)) n = -n;
  vec3 l = -uLightDirection;
  float diffuse = max(dot(n, l), 0.0);
  float visible = 1.0;
  if (uShadows == 1 && vParams.z > 0.5 && diffuse > 0.0)
    visible = mix(1.0, lightVisible(n, l), uShadowStrength);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 32.0) * vParams.x * step(0.0001, diffuse);
  vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse * visible) + uLightColor * specular * visible;
  fragColor = vec4(rgb, base.a);
}
)";

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = clamp(aColor, 0.0, 1.0);
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// What each drawn object hands the GPU, as the instance attributes read it.
struct Instance {
  float model[16];
  Rgba color;
  float uvTransform[4];
  float params[4];
};
static_assert(sizeof(Instance) == 28 * sizeof(float), "instance attributes are packed floats");

struct Item {
  const Mesh* mesh;
  const Texture* texture;
  Instance instance;
  float depth;  // along the view: opaque ones drawn nearest first, transparent ones farthest first
  bool transparent;
  bool doubleSided;
  bool castShadows;
  // Its mesh is closed and not mirrored: the light meets it on front faces
  // only, so the shadow map may skip its back faces (half its triangles).
  bool castsFrontFacesOnly;
  bool visible;
};

struct Batch {
  const Mesh* mesh;
  const Texture* texture;
  bool doubleSided;  // in the shadow map: drawn with back faces
  uint32_t first;
  uint32_t count;
  float nearest;  // depth of its nearest object (the first: groups are sorted nearest first)
};

struct Plane {
  float a, b, c, d;
};

void frustumPlanes(const Mat4& m, Plane out[6]) {
  auto row = [&](int r) { return Plane{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Plane p, Plane q, float s) {
    return Plane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d};
  };
  out[0] = add(r3, r0, 1);
  out[1] = add(r3, r0, -1);
  out[2] = add(r3, r1, 1);
  out[3] = add(r3, r1, -1);
  out[4] = add(r3, r2, 1);
  out[5] = add(r3, r2, -1);
}

bool boxInside(const Plane planes[6], Vec3 center, Vec3 extent) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    float reach = std::fabs(p.a) * extent.x + std::fabs(p.b) * extent.y + std::fabs(p.c) * extent.z;
    if (p.a * center.x + p.b * center.y + p.c * center.z + p.d + reach < 0) return false;
  }
  return true;
}

// Levels 1 and down of the bound texture, whose level 0 is `texture`: made on
// the CPU (see mip_chain.h), coverage widened to luminance-alpha as level 0 is.
void uploadMipLevels(const Texture& texture) {
  bool coverage = texture.format() == Texture::Format::Coverage8;
  int channels = texture.bytesPerPixel();
  GLenum format = coverage ? GL_LUMINANCE_ALPHA : GL_RGBA;
  GLint internal = coverage ? GL_LUMINANCE_ALPHA : GL_RGBA8;
  MipLevel level = halveLevel(texture.pixels().data(), texture.width(), texture.height(), channels, true);
  std::vector<uint8_t> widened;
  for (GLint n = 1;; ++n) {
    const uint8_t* data = level.pixels.data();
    if (coverage) {
      widened.resize(level.pixels.size() * 2);
      for (size_t i = 0; i < level.pixels.size(); ++i) {
        widened[2 * i] = 255;
        widened[2 * i + 1] = level.pixels[i];
      }
      data = widened.data();
    }
    glTexImage2D(GL_TEXTURE_2D, n, internal, level.width, level.height, 0, format, GL_UNSIGNED_BYTE, data);
    if (level.width == 1 && level.height == 1) break;
    level = halveLevel(level.pixels.data(), level.width, level.height, channels);
  }
}

// What the renderer gathers a component as, looked up once per component class:
// a frame asks it of every component of every node.
enum class Role : uint8_t { None, MeshRenderer, MeshFilter, SpriteRenderer, Camera, Light };

Role roleOf(const Component& c) {
  // Few component classes exist: a short list searched by type identity beats a hash.
  static std::vector<std::pair<const std::type_info*, Role>> cache;
  const std::type_info* type = &typeid(c);
  for (const auto& [t, role] : cache)
    if (t == type) return role;
  Role role = Role::None;
  if (dynamic_cast<const MeshRenderer*>(&c))
    role = Role::MeshRenderer;
  else if (dynamic_cast<const MeshFilter*>(&c))
    role = Role::MeshFilter;
  else if (dynamic_cast<const SpriteRenderer*>(&c))
    role = Role::SpriteRenderer;
  else if (dynamic_cast<const Camera*>(&c))
    role = Role::Camera;
  else if (dynamic_cast<const DirectionalLight*>(&c))
    role = Role::Light;
  cache.emplace_back(type, role);
  return role;
}

uint32_t nextGeneration() {
  static uint32_t generation = 0;
  return ++generation;
}

// Generations whose renderer still lives: their queued names wait for it.
std::vector<uint32_t>& liveGenerations() {
  static auto* live = new std::vector<uint32_t>();
  return *live;
}

// What prepare() decided for the frame, for submit() to draw.
struct Frame {
  Vec2i viewport;
  bool camera = false;
  bool shadows = false;
  Mat4 viewProjection, lightViewProjection;
  Vec3 lightDirection, lightColor, ambient, cameraPosition;
  Rgba clearColor;
  float shadowStrength = 0;
};

}  // namespace

struct Renderer::Gpu {
  uint32_t generation = nextGeneration();
  Frame frame;
  ShaderProgram lit, depth, ui;
  // The scene's programs are built on first need, or warmed one piece a frame
  // after the first frames (warmUp): those often show the UI alone (the loading
  // screen), and compiling them held up the first picture.
  enum class Build { NotYet, Done, Failed };
  Build litBuilt = Build::NotYet, depthBuilt = Build::NotYet;
  GLuint instanceBuffer = 0;
  GLuint uiArray = 0, uiVertices = 0, uiIndices = 0;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  int shadowSize = 0;
  bool shadowComplete = false;
  std::shared_ptr<Mesh> spriteQuad = Mesh::quad({1, 1});

  // Reused every frame.
  std::vector<Item> items;
  std::vector<const Item*> opaque, transparent, casters;
  std::vector<Instance> instances;
  std::vector<Batch> shadowBatches, opaqueBatches, transparentBatches;

  // Fences at the ends of the frames the GPU may still be drawing, oldest first.
  std::deque<GLsync> inFlight;

  // Pictures still in their files, decoded off the frame thread; until one is
  // in, blended surfaces draw nothing for it and opaque ones plain white.
  PictureDecoder pictures{"picture", LogLevel::Error};
  // Bytes of decoded pictures' rows a frame may still send to the GPU (a
  // 2048x2048 picture is 16 MiB: sent whole, its frame would wait on the copy).
  static constexpr size_t kUploadBytesPerFrame = 2 << 20;
  size_t uploadBudget = kUploadBytesPerFrame;
  int standIns = 0;  // drawn this frame
  std::shared_ptr<Texture> clear = [] {
    auto t = Texture::fromPixels(1, 1, {255, 255, 255, 0}, "clear");
    t->mipmaps = false;
    return t;
  }();

  Gpu() { liveGenerations().push_back(generation); }
  ~Gpu() {
    for (GLsync fence : inFlight) glDeleteSync(fence);
    auto& live = liveGenerations();
    live.erase(std::remove(live.begin(), live.end(), generation), live.end());
    GLuint buffers[] = {instanceBuffer, uiVertices, uiIndices};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &uiArray);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
  }

  void drainGarbage() {
    auto& garbage = gpuGarbage();
    const auto& live = liveGenerations();
    size_t kept = 0;
    for (const GpuName& n : garbage) {
      if (n.generation != generation) {
        // Another live renderer's names wait for it; a closed one's died with its context.
        if (std::find(live.begin(), live.end(), n.generation) != live.end()) garbage[kept++] = n;
        continue;
      }
      switch (n.kind) {
        case GpuName::Kind::Buffer:
          glDeleteBuffers(1, &n.name);
          break;
        case GpuName::Kind::VertexArray:
          glDeleteVertexArrays(1, &n.name);
          break;
        case GpuName::Kind::Texture:
          glDeleteTextures(1, &n.name);
          break;
      }
    }
    garbage.resize(kept);
  }

  // Ends a frame: once more than `limit` frames are queued, waits for the
  // oldest to be drawn. A driver that never blocks on swap (offscreen, or a
  // software rasteriser behind) would otherwise let frames pile up, each
  // holding its commands and buffers in memory.
  void throttle(int limit) {
#ifdef __EMSCRIPTEN__
    (void)limit;  // the browser paces frames itself, and WebGL refuses any wait on a fence
#else
    constexpr GLuint64 kFenceWaitNanoseconds = 1'000'000'000;  // then the frame goes on regardless
    inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    while (static_cast<int>(inFlight.size()) > std::max(limit, 1)) {
      glClientWaitSync(inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
      glDeleteSync(inFlight.front());
      inFlight.pop_front();
    }
#endif
  }

  bool ensureProgram(ShaderProgram& program, Build& state, const char* name, const char* vertex, const char* fragment) {
    if (state == Build::NotYet) {
      state = program.build(name, vertex, fragment) ? Build::Done : Build::Failed;
      if (state == Build::Failed) log::error("renderer: the %s shaders failed; what needs them is not drawn", name);
    }
    return state == Build::Done;
  }
  bool ensureLit() { return ensureProgram(lit, litBuilt, "lit", kLitVertex, kLitFragment); }
  bool ensureDepth() { return ensureProgram(depth, depthBuilt, "shadow depth", kDepthVertex, kDepthFragment); }

  // After a presented frame: one piece of the scene's set-up still missing, so
  // that the first frame showing the scene finds it made, without one long stall.
  // Not while pictures are still coming in: the frame that completes the screen comes first.
  void warmUp(int shadowSize) {
    if (pictures.pending() > 0) return;
    if (litBuilt == Build::NotYet)
      ensureLit();
    else if (depthBuilt == Build::NotYet)
      ensureDepth();
    else if (!shadowTexture && shadowSize > 0)
      ensureShadowMap(shadowSize);
  }

  bool ensureShadowMap(int size) {
    if (shadowTexture && shadowSize == size) return shadowComplete;
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // 16 bits: over the light box's depth (about 120 m) a step is under 2 mm,
    // far finer than the bias, at half the memory and clearing of 24 bits.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
    shadowComplete = complete;
    if (!complete) log::error("renderer: the %dx%d shadow map cannot be drawn into; shadows are off", size, size);
    return complete;
  }

  // Checks a new or changed mesh on the CPU: false for one that cannot be drawn
  // (reported once per version).
  bool inspect(const Mesh& mesh) {
    GpuMeshSlot& slot = mesh.gpu;
    if (slot.inspectedVersion == mesh.version) return slot.drawable;
    slot.inspectedVersion = mesh.version;
    size_t n = mesh.positions.size();
    bool ok = n > 0 && !mesh.indices.empty() && mesh.indices.size() % 3 == 0 &&
              (mesh.normals.empty() || mesh.normals.size() == n) && (mesh.uvs.empty() || mesh.uvs.size() == n) &&
              n <= UINT32_MAX;
    for (size_t i = 0; ok && i < mesh.indices.size(); ++i) ok = mesh.indices[i] < n;
    slot.drawable = ok;
    if (!ok) {
      log::warn("renderer: mesh \"%s\" is not drawable (empty, or arrays and indices disagree); skipped",
                mesh.name.c_str());
      return false;
    }
    slot.triangleCount = static_cast<uint32_t>(mesh.indices.size() / 3);
    slot.closed = mesh.isClosed();
    Bounds b = mesh.bounds();
    std::memcpy(slot.boundsMin, &b.min, sizeof(slot.boundsMin));
    std::memcpy(slot.boundsMax, &b.max, sizeof(slot.boundsMax));
    return true;
  }

  // What to draw for `texture` this frame: itself, or while its picture is
  // decoded off the frame thread and sent to the GPU over a few frames, a
  // stand-in (the decode is started here).
  const Texture& drawable(const Texture& texture, bool opaque, bool offFrame) {
    if (!offFrame || !texture.encoded()) return texture;
    GpuTextureSlot& slot = texture.gpu;
    if (slot.generation == generation && slot.version == texture.version()) return texture;  // on the GPU already
    if (texture.decoded()) return sendInSlices(texture) ? texture : standIn(opaque);
    std::weak_ptr<const Texture> weak = texture.weak_from_this();
    if (weak.expired()) return texture;  // not shared: nothing could tell when it is gone
    const auto& live = liveGenerations();
    if (slot.decodingFor == 0 || std::find(live.begin(), live.end(), slot.decodingFor) == live.end()) {
      slot.decodingFor = generation;
      pictures.decode(texture.encoded(), texture.name(), kMaxPictureSide,
                      [weak = std::move(weak)](std::shared_ptr<Texture> decoded) {
                        std::shared_ptr<const Texture> waiting = weak.lock();
                        if (!waiting) return;  // its last user let it go while it decoded
                        waiting->gpu.decodingFor = 0;
                        if (decoded)
                          waiting->adoptPixels(std::move(decoded->editPixels()));
                        else
                          waiting->adoptRefusal();
                      });
    }
    return standIn(opaque);
  }

  const Texture& standIn(bool opaque) {
    ++standIns;
    return opaque ? *Texture::white() : *clear;
  }

  // Uploads the mesh when new or changed; false for a mesh that cannot be drawn.
  bool upload(const Mesh& mesh) {
    GpuMeshSlot& slot = mesh.gpu;
    if (slot.generation == generation && slot.version == mesh.version) return slot.indexCount > 0;
    if (!inspect(mesh)) return false;
    if (slot.generation != generation) {
      // Names from an earlier context mean nothing here.
      slot.vertexArray = slot.vertexBuffer = slot.indexBuffer = 0;
    }
    slot.generation = generation;
    slot.version = mesh.version;
    slot.indexCount = 0;
    size_t n = mesh.positions.size();
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    if (mesh.normals.empty()) {
      // Flat shading: each triangle gets its own corners with the face normal.
      vertices.reserve(mesh.indices.size());
      for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        Vec3 normal = cross(mesh.positions[t[1]] - mesh.positions[t[0]], mesh.positions[t[2]] - mesh.positions[t[0]])
                          .normalized();
        for (uint32_t k : t) {
          indices.push_back(static_cast<uint32_t>(vertices.size()));
          vertices.push_back({mesh.positions[k], normal, mesh.uvs.empty() ? Vec2{} : mesh.uvs[k]});
        }
      }
    } else {
      vertices.resize(n);
      for (size_t i = 0; i < n; ++i)
        vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs.empty() ? Vec2{} : mesh.uvs[i]};
      indices = mesh.indices;
    }
    bool fresh = slot.vertexArray == 0;
    if (fresh) {
      glGenVertexArrays(1, &slot.vertexArray);
      glGenBuffers(1, &slot.vertexBuffer);
      glGenBuffers(1, &slot.indexBuffer);
    }
    glBindVertexArray(slot.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    if (fresh) {
      glEnableVertexAttribArray(kPosition);
      glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, position)));
      glEnableVertexAttribArray(kNormal);
      glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(kUv);
      glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
      for (GLuint a = kModel; a <= kParams; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }
    glBindVertexArray(0);
    slot.indexCount = static_cast<uint32_t>(indices.size());
    return true;
  }

  GLuint upload(const Texture& texture) {
    GpuTextureSlot& slot = texture.gpu;
    if (slot.generation == generation && slot.version == texture.version()) return slot.texture;
    startUpload(texture);
    sendRows(texture, 0, texture.height());
    finishUpload(texture);
    return slot.texture;
  }

  // A texture's GL name in this context, bound, with room for level 0.
  void startUpload(const Texture& texture) {
    GpuTextureSlot& slot = texture.gpu;
    if (slot.generation != generation) slot.texture = 0;
    slot.generation = generation;
    slot.version = 0;  // incomplete until finishUpload
    slot.rowsSent = 0;
    if (!slot.texture) glGenTextures(1, &slot.texture);
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    bool coverage = texture.format() == Texture::Format::Coverage8;
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_LUMINANCE_ALPHA : GL_RGBA8, texture.width(), texture.height(), 0,
                 coverage ? GL_LUMINANCE_ALPHA : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }

  // Rows [first, first + count) of level 0 (counted from the bottom, as GL
  // counts them) into the bound texture.
  void sendRows(const Texture& texture, int first, int count) {
    // Texture rows are stored top first; GL's first row is the bottom (v = 0).
    // Flipped a band at a time, so that no second copy of a big picture is made.
    // Coverage goes up as luminance-alpha (white, then the byte): two bytes a
    // texel on the GPU, and the shaders sample it as they sample colour.
    int w = texture.width(), h = texture.height();
    const std::vector<uint8_t>& pixels = texture.pixels();
    bool coverage = texture.format() == Texture::Format::Coverage8;
    GLenum format = coverage ? GL_LUMINANCE_ALPHA : GL_RGBA;
    size_t rowBytes = static_cast<size_t>(w) * (coverage ? 2 : 4);
    size_t sourceRowBytes = static_cast<size_t>(w) * static_cast<size_t>(texture.bytesPerPixel());
    int bandRows = static_cast<int>(std::clamp<size_t>(kUploadBandBytes / std::max<size_t>(rowBytes, 1), 1, std::max(h, 1)));
    std::vector<uint8_t> band(static_cast<size_t>(std::min(bandRows, std::max(count, 1))) * rowBytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y0 = first; y0 < first + count; y0 += bandRows) {
      int rows = std::min(bandRows, first + count - y0);
      for (int r = 0; r < rows; ++r) {
        const uint8_t* from = &pixels[static_cast<size_t>(h - 1 - y0 - r) * sourceRowBytes];
        uint8_t* to = &band[static_cast<size_t>(r) * rowBytes];
        if (!coverage) {
          std::memcpy(to, from, rowBytes);
          continue;
        }
        for (int x = 0; x < w; ++x) {
          to[2 * x] = 255;
          to[2 * x + 1] = from[x];
        }
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, w, rows, format, GL_UNSIGNED_BYTE, band.data());
    }
    texture.gpu.rowsSent = static_cast<uint32_t>(first + count);
  }

  // The smaller levels and the sampling state of the bound texture, whose
  // level 0 is all sent: from here on it is drawn.
  void finishUpload(const Texture& texture) {
    bool nearest = texture.filter == Texture::Filter::Nearest;
    GLint wrap = texture.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    if (texture.mipmaps) {
      uploadMipLevels(texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    }
    texture.gpu.version = texture.version();
    texture.releasePixels();
  }

  // A decoded picture goes to the GPU within this frame's budget: whole when
  // it fits, else a slice of rows a frame and then its smaller levels on a
  // frame of their own; true once it is all there.
  bool sendInSlices(const Texture& texture) {
    GpuTextureSlot& slot = texture.gpu;
    int h = texture.height();
    size_t rowBytes = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.bytesPerPixel());
    size_t whole = rowBytes * static_cast<size_t>(h) * 4 / 3;  // with its smaller levels
    bool started = slot.generation == generation && slot.version == 0 && slot.rowsSent > 0;
    if (!started) {
      if (whole <= uploadBudget) {
        uploadBudget -= whole;
        upload(texture);
        return true;
      }
      if (uploadBudget == 0) return false;
      startUpload(texture);
    } else {
      glBindTexture(GL_TEXTURE_2D, slot.texture);
    }
    if (static_cast<int>(slot.rowsSent) < h) {
      if (uploadBudget == 0) return false;
      int left = h - static_cast<int>(slot.rowsSent);
      int rows = static_cast<int>(std::clamp<size_t>(uploadBudget / rowBytes, 1, static_cast<size_t>(left)));
      sendRows(texture, static_cast<int>(slot.rowsSent), rows);
      uploadBudget -= std::min(uploadBudget, static_cast<size_t>(rows) * rowBytes);
      return false;
    }
    if (uploadBudget < kUploadBytesPerFrame) return false;
    uploadBudget = 0;
    finishUpload(texture);
    return true;
  }

  // Points the instance attributes of the mesh's vertex array at `first`.
  void bindInstances(const Mesh& mesh, uint32_t first) {
    glBindVertexArray(mesh.gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    auto base = static_cast<uintptr_t>(first) * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
    glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, params)));
  }

  // Depth-only batches (the shadow map) care about the mesh and its back faces alone.
  void appendBatches(const std::vector<const Item*>& list, std::vector<Batch>& out, bool merge,
                     bool depthOnly = false) {
    for (const Item* item : list) {
      auto index = static_cast<uint32_t>(instances.size());
      instances.push_back(item->instance);
      bool bothSides = depthOnly ? !item->castsFrontFacesOnly : item->doubleSided;
      if (merge && !out.empty()) {
        Batch& last = out.back();
        bool sameState = last.doubleSided == bothSides && (depthOnly || last.texture == item->texture);
        if (last.mesh == item->mesh && sameState && last.first + last.count == index) {
          ++last.count;
          continue;
        }
      }
      out.push_back({item->mesh, item->texture, bothSides, index, 1, item->depth});
    }
  }
};

Renderer::Renderer(Window* window) : window_(window) {
  if (!window_) return;
  window_->makeCurrent();
  gpu_ = std::make_unique<Gpu>();
  if (!gpu_->ui.build("ui", kUiVertex, kUiFragment)) {
    log::error("renderer: shaders failed; nothing will be drawn");
    return;
  }
  glGenBuffers(1, &gpu_->instanceBuffer);
  glGenVertexArrays(1, &gpu_->uiArray);
  glGenBuffers(1, &gpu_->uiVertices);
  glGenBuffers(1, &gpu_->uiIndices);
  glBindVertexArray(gpu_->uiArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu_->uiVertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_->uiIndices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  ready_ = true;
}

Renderer::~Renderer() {
  if (window_ && gpu_) window_->makeCurrent();
}

void Renderer::render(Scene& scene) {
  if (!hasContext() || window_->isHidden() || !drawing_) {
    // Nothing is drawn, but the UI still starts each frame from an empty list.
    uiList_.clear();
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  Clock::time_point start = Clock::now();
  prepare(scene, window_->drawableSize());
  Clock::time_point prepared = Clock::now();
  submit();
  Clock::time_point submitted = Clock::now();
  uiList_.clear();
  if (!screenshotPath_.empty()) {
    readPixels().savePng(screenshotPath_);
    log::info("renderer: screenshot saved to %s", screenshotPath_.c_str());
    screenshotPath_.clear();
  }
  Clock::time_point beforePresent = Clock::now();
  if (settings_.present) window_->swap();
  gpu_->throttle(settings_.framesInFlight);
  stats_.prepareSeconds = seconds(start, prepared);
  stats_.submitSeconds = seconds(prepared, submitted);
  stats_.presentSeconds = seconds(beforePresent, Clock::now());
  gpu_->warmUp(settings_.shadowMapSize);
}

void Renderer::prepare(Scene& scene, Vec2i viewport) {
  AA_ASSERT(gpu_ != nullptr, "Renderer::prepare needs a renderer made with a window");
  Gpu& g = *gpu_;
  Frame& f = g.frame;
  stats_ = {};
  f = {};
  f.viewport = viewport;
  g.instances.clear();
  g.shadowBatches.clear();
  g.opaqueBatches.clear();
  g.transparentBatches.clear();
  if (viewport.x <= 0 || viewport.y <= 0) return;

  // Gather cameras, the light and everything drawable.
  Camera* camera = nullptr;
  DirectionalLight* light = nullptr;
  g.items.clear();
  auto visit = [&](auto& self, const Node& node) -> void {
    if (!node.activeInHierarchy()) return;
    MeshFilter* filter = nullptr;
    MeshRenderer* meshRenderer = nullptr;
    for (const auto& c : node.components()) {
      Component* component = c.get();
      if (!component->isActiveAndEnabled()) continue;
      Role role = roleOf(*component);
      if (role == Role::None) continue;
      if (role == Role::MeshRenderer) {
        meshRenderer = static_cast<MeshRenderer*>(component);
      } else if (role == Role::MeshFilter) {
        filter = static_cast<MeshFilter*>(component);
      } else if (role == Role::SpriteRenderer) {
        auto* s = static_cast<SpriteRenderer*>(component);
        if (!s->sprite || !s->sprite->texture) continue;
        const Sprite& sprite = *s->sprite;
        Vec2 quad = s->localSize();
        Mat4 scaled = node.localToWorld() *
                      Mat4::trs({}, Quat::identity(), {s->flipX ? -quad.x : quad.x, s->flipY ? -quad.y : quad.y, 1});
        Item item{};
        item.mesh = g.spriteQuad.get();
        item.texture = sprite.texture.get();
        std::memcpy(item.instance.model, scaled.m, sizeof(item.instance.model));
        item.instance.color = s->color;
        Vec2 uvScale = sprite.uvMax - sprite.uvMin;
        item.instance.uvTransform[0] = uvScale.x;
        item.instance.uvTransform[1] = uvScale.y;
        item.instance.uvTransform[2] = sprite.uvMin.x;
        item.instance.uvTransform[3] = sprite.uvMin.y;
        item.instance.params[1] = 1;  // unlit
        item.transparent = true;
        item.doubleSided = true;
        g.items.push_back(item);
      } else if (role == Role::Camera) {
        auto* cam = static_cast<Camera*>(component);
        if (!camera || cam->depth < camera->depth) camera = cam;
      } else {
        if (!light) light = static_cast<DirectionalLight*>(component);
      }
    }
    if (meshRenderer && filter && filter->mesh) {
      static const Material kDefault;
      const Material& m = meshRenderer->sharedMaterial() ? *meshRenderer->sharedMaterial() : kDefault;
      Item item{};
      item.mesh = filter->mesh.get();
      item.texture = m.texture ? m.texture.get() : Texture::white().get();
      std::memcpy(item.instance.model, node.localToWorld().m, sizeof(item.instance.model));
      item.instance.color = m.color;
      item.instance.uvTransform[0] = m.textureScale.x;
      item.instance.uvTransform[1] = m.textureScale.y;
      item.instance.uvTransform[2] = m.textureOffset.x;
      item.instance.uvTransform[3] = m.textureOffset.y;
      item.instance.params[0] = m.glossiness;
      item.instance.params[1] = m.unlit ? 1.0f : 0.0f;
      item.instance.params[2] = meshRenderer->receiveShadows ? 1.0f : 0.0f;
      item.transparent = m.transparent;
      item.doubleSided = m.doubleSided;
      item.castShadows = meshRenderer->castShadows && m.castShadows && !m.transparent;
      g.items.push_back(item);
    }
    for (const auto& child : node.children()) self(self, *child);
  };
  for (const auto& root : scene.roots()) visit(visit, *root);

  f.camera = camera != nullptr;
  if (!camera) {
    if (!warnedNoCamera_) log::warn("renderer: the scene has no enabled camera; only the UI is drawn");
    warnedNoCamera_ = true;
    return;
  }
  {
    float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    f.viewProjection = camera->projection(aspect) * camera->view();
    Vec3 cameraPosition = camera->node().position();
    Vec3 cameraForward = camera->node().forward();
    Plane viewPlanes[6];
    frustumPlanes(f.viewProjection, viewPlanes);

    // The light, and the box its shadow map covers: the smallest sphere around
    // the view from the camera to shadowDistance, its centre snapped to whole
    // shadow texels so that shadows do not crawl as the camera moves.
    f.lightDirection = light ? light->node().forward() : Vec3{-0.32f, -0.77f, 0.56f}.normalized();
    Rgba lightColor = light ? light->color : Rgba{1, 0.97f, 0.92f, 1};
    float intensity = light ? light->intensity : 1;
    f.lightColor = {lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity};
    Rgba ambient = light ? light->ambient : Rgba{0.45f, 0.47f, 0.52f, 1};
    f.ambient = {ambient.r, ambient.g, ambient.b};
    f.shadowStrength = light ? clamp01(light->shadowStrength) : 0.6f;
    f.cameraPosition = camera->node().position();
    Rgba clear = camera->clearColor;
    f.clearColor = {clamp01(clear.r), clamp01(clear.g), clamp01(clear.b), 1};
    float shadowDistance = light ? std::max(light->shadowDistance, 1.0f) : 40;
    f.shadows = settings_.shadows && (!light || light->shadows) && settings_.shadowMapSize > 0;
    float tanHalf = std::tan(camera->fieldOfView * kDegToRad * 0.5f);
    float spread = tanHalf * std::sqrt(1 + aspect * aspect);  // corner distance from the axis per unit of depth
    float nearD = std::max(camera->nearPlane, 0.0f), farD = std::max(shadowDistance, nearD + 1);
    float nearE = nearD * spread, farE = farD * spread;
    float along =
        std::clamp((farD * farD + farE * farE - nearD * nearD - nearE * nearE) / (2 * (farD - nearD)), nearD, farD);
    float radius = std::sqrt((farD - along) * (farD - along) + farE * farE);
    Quat lightRotation =
        Quat::lookRotation(f.lightDirection, std::fabs(f.lightDirection.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 toLight = Mat4::trs({}, lightRotation, Vec3::one()).inverse();
    Vec3 center = toLight.transformPoint(cameraPosition + cameraForward * along);
    float texel = 2 * radius / static_cast<float>(std::max(settings_.shadowMapSize, 1));
    center.x = std::floor(center.x / texel) * texel;
    center.y = std::floor(center.y / texel) * texel;
    const float kBehind = 60;  // casters up to this far towards the light still cast into the box
    f.lightViewProjection = Mat4::orthographic(center.x - radius, center.x + radius, center.y - radius,
                                               center.y + radius, center.z - radius - kBehind, center.z + radius) *
                            toLight;
    Plane lightPlanes[6];
    frustumPlanes(f.lightViewProjection, lightPlanes);

    // Cull and sort.
    g.opaque.clear();
    g.transparent.clear();
    g.casters.clear();
    for (Item& item : g.items) {
      if (!g.inspect(*item.mesh)) continue;
      const GpuMeshSlot& slot = item.mesh->gpu;
      Vec3 lo{slot.boundsMin[0], slot.boundsMin[1], slot.boundsMin[2]};
      Vec3 hi{slot.boundsMax[0], slot.boundsMax[1], slot.boundsMax[2]};
      Vec3 localCenter = (lo + hi) * 0.5f, localExtent = (hi - lo) * 0.5f;
      const float* m = item.instance.model;
      Vec3 c{m[0] * localCenter.x + m[4] * localCenter.y + m[8] * localCenter.z + m[12],
             m[1] * localCenter.x + m[5] * localCenter.y + m[9] * localCenter.z + m[13],
             m[2] * localCenter.x + m[6] * localCenter.y + m[10] * localCenter.z + m[14]};
      Vec3 e{std::fabs(m[0]) * localExtent.x + std::fabs(m[4]) * localExtent.y + std::fabs(m[8]) * localExtent.z,
             std::fabs(m[1]) * localExtent.x + std::fabs(m[5]) * localExtent.y + std::fabs(m[9]) * localExtent.z,
             std::fabs(m[2]) * localExtent.x + std::fabs(m[6]) * localExtent.y + std::fabs(m[10]) * localExtent.z};
      item.visible = boxInside(viewPlanes, c, e);
      Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
      float handedness = dot(c0, cross(c1, c2));
      // A mirrored object's triangles wind the other way on screen: culling
      // back faces would show its inside, so it is drawn from both sides.
      if (handedness < 0) item.doubleSided = true;
      if (f.shadows && item.castShadows && boxInside(lightPlanes, c, e)) {
        item.castsFrontFacesOnly = slot.closed && handedness > 0;
        g.casters.push_back(&item);
      }
      if (!item.visible) {
        ++stats_.culled;
        continue;
      }
      ++stats_.objects;
      stats_.triangles += static_cast<int>(slot.triangleCount);
      item.depth = dot(c - cameraPosition, cameraForward);
      (item.transparent ? g.transparent : g.opaque).push_back(&item);
    }
    // Grouped by state for batching; within a group nearest first, so that
    // hidden fragments fail the depth test before shading.
    auto byState = [](const Item* a, const Item* b) {
      return std::tie(a->doubleSided, a->texture, a->mesh, a->depth) <
             std::tie(b->doubleSided, b->texture, b->mesh, b->depth);
    };
    std::stable_sort(g.opaque.begin(), g.opaque.end(), byState);
    std::stable_sort(g.casters.begin(), g.casters.end(), [](const Item* a, const Item* b) {
      return std::tie(a->castsFrontFacesOnly, a->mesh) < std::tie(b->castsFrontFacesOnly, b->mesh);
    });
    std::stable_sort(g.transparent.begin(), g.transparent.end(),
                     [](const Item* a, const Item* b) { return a->depth > b->depth; });

    bool merge = settings_.batching;
    g.appendBatches(g.casters, g.shadowBatches, merge, true);
    g.appendBatches(g.opaque, g.opaqueBatches, merge);
    // Groups nearest first too: what they hide is then rejected before shading.
    std::stable_sort(g.opaqueBatches.begin(), g.opaqueBatches.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    g.appendBatches(g.transparent, g.transparentBatches, merge);
  }
}

void Renderer::submit() {
  Gpu& g = *gpu_;
  const Frame& f = g.frame;
  Vec2i viewport = f.viewport;
  g.drainGarbage();
  g.pictures.poll();  // pictures decoded since the last frame start going to the GPU in this one
  g.uploadBudget = Gpu::kUploadBytesPerFrame;
  g.standIns = 0;
  const bool offFrame = settings_.decodePicturesOffFrame;
  if (viewport.x <= 0 || viewport.y <= 0) return;
  using Clock = std::chrono::steady_clock;
  Clock::time_point passStart;
  auto passDone = [&](RenderPass pass) {
    if (!settings_.timePasses) return;
    glFinish();
    Clock::time_point now = Clock::now();
    if (pass != RenderPass::Count) stats_.passSeconds[static_cast<int>(pass)] = std::chrono::duration<double>(now - passStart).count();
    passStart = now;
  };
  for (double& s : stats_.passSeconds) s = 0;
  passDone(RenderPass::Count);  // what was queued before is not this frame's
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport.x, viewport.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // A screen that hides the whole frame under an opaque layer (a loading
  // screen, a full-screen panel) needs neither the scene nor the UI below it.
  size_t firstUi = 0;
  const Texture* white = Texture::white().get();
  for (size_t i = uiList_.commands().size(); i-- > 0;) {
    const Texture* t = uiList_.commands()[i].texture;
    if ((!t || t == white) && uiList_.coversOpaquely(i, {static_cast<float>(viewport.x), static_cast<float>(viewport.y)})) {
      firstUi = i;
      stats_.sceneHidden = true;
      break;
    }
  }

  if (!f.camera || stats_.sceneHidden || !g.ensureLit()) {
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    bool shadows = f.shadows && g.ensureDepth() && g.ensureShadowMap(settings_.shadowMapSize);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(Instance)), g.instances.data(),
                 GL_STREAM_DRAW);

    // Shadow map.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (shadows) {
      glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
      glViewport(0, 0, g.shadowSize, g.shadowSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glFrontFace(GL_CW);  // the scene's winding, below
      glCullFace(GL_BACK);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 3.0f);
      g.depth.use();
      glUniformMatrix4fv(g.depth.uniform("uLightViewProjection"), 1, GL_FALSE, f.lightViewProjection.m);
      for (const Batch& b : g.shadowBatches) {
        if (b.doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        if (!g.upload(*b.mesh)) continue;
        g.bindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->gpu.indexCount), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.shadowDrawCalls;
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, viewport.x, viewport.y);
    }
    passDone(RenderPass::Shadow);

    // The scene.
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // World winding: cross(b - a, c - a) points outward, which in our
    // left-handed view lands clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    ShaderProgram& lit = g.lit;
    lit.use();
    glUniformMatrix4fv(lit.uniform("uViewProjection"), 1, GL_FALSE, f.viewProjection.m);
    glUniformMatrix4fv(lit.uniform("uLightViewProjection"), 1, GL_FALSE, f.lightViewProjection.m);
    glUniform3f(lit.uniform("uLightDirection"), f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    glUniform3f(lit.uniform("uLightColor"), f.lightColor.x, f.lightColor.y, f.lightColor.z);
    glUniform3f(lit.uniform("uAmbient"), f.ambient.x, f.ambient.y, f.ambient.z);
    glUniform3f(lit.uniform("uCameraPosition"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    glUniform1f(lit.uniform("uShadowStrength"), f.shadowStrength);
    glUniform1f(lit.uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(g.shadowSize, 1)));
    glUniform1i(lit.uniform("uShadows"), shadows ? 1 : 0);
    glUniform1i(lit.uniform("uTexture"), 0);
    glUniform1i(lit.uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glActiveTexture(GL_TEXTURE0);

    auto drawBatches = [&](const std::vector<Batch>& batches, bool opaque) {
      const Texture* bound = nullptr;
      for (const Batch& b : batches) {
        if (b.doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        if (b.texture != bound) {
          glBindTexture(GL_TEXTURE_2D, g.upload(g.drawable(*b.texture, opaque, offFrame)));
          bound = b.texture;
        }
        if (!g.upload(*b.mesh)) continue;
        g.bindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->gpu.indexCount), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.sceneDrawCalls;
      }
    };
    glDisable(GL_BLEND);
    drawBatches(g.opaqueBatches, true);
    passDone(RenderPass::Opaque);
    // Glass and pictures: blended over what is behind them, without hiding each other.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(g.transparentBatches, false);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    passDone(RenderPass::Transparent);
  }

  // The UI, in window pixels over everything.
  if (!uiList_.commands().empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.ui.use();
    Mat4 projection = Mat4::orthographic(0, static_cast<float>(viewport.x), 0, static_cast<float>(viewport.y), -1, 1);
    glUniformMatrix4fv(g.ui.uniform("uProjection"), 1, GL_FALSE, projection.m);
    glUniform1i(g.ui.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiList_.vertices().size() * sizeof(UiVertex)),
                 uiList_.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiList_.indices().size() * sizeof(uint32_t)),
                 uiList_.indices().data(), GL_STREAM_DRAW);
    glEnable(GL_SCISSOR_TEST);
    const Texture* bound = nullptr;
    bool anyBound = false;
    bool blending = true;
    for (size_t i = firstUi; i < uiList_.commands().size(); ++i) {
      const UiDrawCommand& cmd = uiList_.commands()[i];
      if (cmd.indexCount == 0) continue;
      float x0 = std::max(cmd.clip.x0, 0.0f), y0 = std::max(cmd.clip.y0, 0.0f);
      float x1 = std::min(cmd.clip.x1, static_cast<float>(viewport.x));
      float y1 = std::min(cmd.clip.y1, static_cast<float>(viewport.y));
      if (x1 <= x0 || y1 <= y0) continue;
      auto ix0 = static_cast<GLint>(std::floor(x0)), iy0 = static_cast<GLint>(std::floor(y0));
      glScissor(ix0, iy0, static_cast<GLsizei>(std::ceil(x1)) - ix0, static_cast<GLsizei>(std::ceil(y1)) - iy0);
      const Texture* texture = cmd.texture ? cmd.texture : white;
      // Opaque colour on the white texture covers what is under it whatever the
      // blend; without blending the rasteriser need not read the frame back.
      bool blend = !(cmd.opaqueColors && texture == white);
      if (blend != blending) {
        if (blend)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
        blending = blend;
      }
      if (!anyBound || texture != bound) {
        glBindTexture(GL_TEXTURE_2D, g.upload(g.drawable(*texture, false, offFrame)));
        bound = texture;
        anyBound = true;
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
      ++stats_.uiDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }
  passDone(RenderPass::Ui);
  stats_.drawCalls = stats_.shadowDrawCalls + stats_.sceneDrawCalls + stats_.uiDrawCalls;
  stats_.pictureStandIns = g.standIns;
}

size_t Renderer::picturesDecoding() const { return gpu_ ? gpu_->pictures.pending() : 0; }

Vec2i Renderer::viewportSize() const { return window_ ? window_->drawableSize() : headlessViewport_; }

Image Renderer::readPixels() const {
  Image image;
  if (!hasContext()) return image;
  Vec2i size = window_->drawableSize();
  image.width = size.x;
  image.height = size.y;
  size_t rowBytes = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> bottomFirst(rowBytes * static_cast<size_t>(size.y));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  image.rgba.resize(bottomFirst.size());
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&image.rgba[static_cast<size_t>(y) * rowBytes],
                &bottomFirst[static_cast<size_t>(size.y - 1 - y) * rowBytes], rowBytes);
  // The window is opaque whatever blending left in the alpha channel.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine
