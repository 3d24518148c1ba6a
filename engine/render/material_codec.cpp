/*
 * Turns JSON into materials and back. Template fields enter through the codec's decode, which
 * either asks Resources for a shared material by path or fills a fresh one from an inline object.
 * Material files go through the same object reader by way of the registered loader, so both forms
 * accept the same keys. Errors in a template go to the caller's LoadContext, while those in a
 * material file are logged and reach the caller as a null material. Encoding reverses the choice:
 * a path when Resources knows one, an inline object otherwise.
 */
#include "engine/render/material_codec.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace engine {

namespace {

// A texture by resource path; a picture that fails shows the placeholder.
bool decodeTexture(std::shared_ptr<Texture>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    ctx.fail("\"texture\" must be a picture path or null, found " + jsonExcerpt(j));
    return false;
  }
  std::string path = j.get<std::string>();
  if (!Resources::isSafePath(path)) {
    ctx.fail("texture path \"" + path + "\" must be relative and stay inside the assets folder");
    return false;
  }
  auto texture = ctx.resources.load<Texture>(path);
  // Unlike a wrong type or an unsafe path, a missing picture does not fail the load, so the
  // material keeps its other settings.
  if (!texture) {
    log::warn("%s: texture \"%s\" not found; showing the placeholder", ctx.file.c_str(), path.c_str());
    texture = Texture::placeholder();
  }
  // Textures are shared read-only; only the renderer's GPU slot changes (it is mutable).
  out = std::const_pointer_cast<Texture>(texture);
  return true;
}

}  // namespace

// Writes each key straight into m as it comes, so a failure leaves m half filled; the codec and
// the loader both pass a fresh material and drop it on false. An absent key leaves m's value
// alone, which is how defaults survive.
bool decodeMaterialObject(Material& m, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.fail("a material must be an object or a material path, found " + jsonExcerpt(j));
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // Errors name the key too: field "material.textureScale".
    std::string outerField = ctx.field;
    ctx.field = outerField.empty() ? key : outerField + "." + key;
    bool ok = true;
    if (key == "name")
      ok = fieldcodec::decode(m.name, v, ctx);
    else if (key == "color")
      ok = fieldcodec::decode(m.color, v, ctx);
    else if (key == "texture")
      ok = decodeTexture(m.texture, v, ctx);
    else if (key == "textureScale")
      ok = fieldcodec::decode(m.textureScale, v, ctx);
    else if (key == "textureOffset")
      ok = fieldcodec::decode(m.textureOffset, v, ctx);
    else if (key == "transparent")
      ok = fieldcodec::decode(m.transparent, v, ctx);
    else if (key == "unlit")
      ok = fieldcodec::decode(m.unlit, v, ctx);
    else if (key == "castShadows")
      ok = fieldcodec::decode(m.castShadows, v, ctx);
    else if (key == "doubleSided")
      ok = fieldcodec::decode(m.doubleSided, v, ctx);
    else if (key == "glossiness")
      ok = fieldcodec::decode(m.glossiness, v, ctx);
    else
      log::warn("%s: material key \"%s\" is not known; ignored", ctx.file.c_str(), key.c_str());
    // Restored before the result is checked, so that a failed key does not stay on the caller's
    // field path.
    ctx.field = std::move(outerField);
    if (!ok) return false;
  }
  return true;
}

bool FieldCodec<std::shared_ptr<Material>>::decode(std::shared_ptr<Material>& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (j.is_string()) {
    std::string path = j.get<std::string>();
    if (!Resources::isSafePath(path)) {
      ctx.fail("material path \"" + path + "\" must be relative and stay inside the assets folder");
      return false;
    }
    auto loaded = ctx.resources.load<Material>(path);
    if (!loaded) {
      ctx.fail("material \"" + path + "\" could not be loaded");
      return false;
    }
    // Shared until a renderer writes: MeshRenderer::material() copies first.
    v = std::const_pointer_cast<Material>(loaded);
    return true;
  }
  // Decoded aside and moved in at the end, so v keeps its old value when a key fails. Two
  // identical inline objects still give two separate materials.
  auto m = std::make_shared<Material>();
  if (!decodeMaterialObject(*m, j, ctx)) return false;
  v = std::move(m);
  return true;
}

void FieldCodec<std::shared_ptr<Material>>::encode(const std::shared_ptr<Material>& v, Json& j,
                                                   const SaveContext& ctx) {
  if (!v) {
    j = nullptr;
    return;
  }
  // The path is tried first so that a material from a file is saved as a reference and shared
  // again on loading; its values written inline would cut that link.
  std::string path = ctx.resources.pathOf(v.get());
  if (!path.empty()) {
    j = path;
    return;
  }
  const Material& m = *v;
  // Decoding also starts from a fresh material, so a flag left out here reads back as the same
  // default.
  Material defaults;
  j = Json::object();
  if (!m.name.empty()) j["name"] = m.name;
  fieldcodec::encode(m.color, j["color"], ctx);
  if (m.texture) {
    std::string texturePath = ctx.resources.pathOf(m.texture.get());
    j["texture"] = texturePath.empty() ? Json(nullptr) : Json(texturePath);
  }
  fieldcodec::encode(m.textureScale, j["textureScale"], ctx);
  fieldcodec::encode(m.textureOffset, j["textureOffset"], ctx);
  if (m.transparent != defaults.transparent) j["transparent"] = m.transparent;
  if (m.unlit != defaults.unlit) j["unlit"] = m.unlit;
  if (m.castShadows != defaults.castShadows) j["castShadows"] = m.castShadows;
  if (m.doubleSided != defaults.doubleSided) j["doubleSided"] = m.doubleSided;
  j["glossiness"] = m.glossiness;
}

void registerMaterialLoader() {
  Resources::registerLoader<Material>([](Resources& r, std::string_view path) -> std::shared_ptr<Material> {
    auto text = r.readText(path);
    if (!text) return nullptr;
    std::string error;
    auto parsed = parseJsonText(*text, std::string(path), &error);
    if (!parsed) {
      log::error("material %s", error.c_str());
      return nullptr;
    }
    const Json& j = *parsed;
    LoadContext ctx{r, std::string(path), nullptr, {}, {}, {}, false, {}, {}};
    auto m = std::make_shared<Material>();
    // Takes an object only: a file holding the path of another material is refused, so material
    // files cannot chain.
    if (!decodeMaterialObject(*m, j, ctx)) {
      log::error("%s", ctx.error.c_str());
      return nullptr;
    }
    if (m->name.empty()) m->name = std::string(path);
    return m;
  });
}

}  // namespace engine
