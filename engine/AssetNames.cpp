#include "engine/AssetNames.h"

#include <strings.h>

#include "base/Files.h"
#include "engine/User.h"

namespace lang {
namespace assets {
namespace {

// File names on the original platform ignore case, and so do the suffixes that choose a reader.
bool endsWithNoCase(const String& name, const char* suffix) {
  const int n = static_cast<int>(std::char_traits<char>::length(suffix));
  return name.length() >= n && ::strcasecmp(name.c_str() + name.length() - n, suffix) == 0;
}

}  // namespace

String stripStar(const String& name) { return name.startsWith("*") ? name.substring(1) : name; }

String resourceName(const String& name) {
  String plus("+");
  plus.append(name.substring(1));
  return plus;
}

String overrideKey(const String& name) { return name.substring(1); }

bool isImagePack(const String& name) { return endsWithNoCase(name, ".bin"); }

bool isModule(const String& name) {
  return endsWithNoCase(name, ".s3m") || endsWithNoCase(name, ".mod") || endsWithNoCase(name, ".xm");
}

String locate(const String& folder, const String& path) {
  return path.startsWith("+") ? path : joinPath(folder, path);
}

Ref<Image> loadImage(User* settings, const String& folder, const String& name) {
  if (!name.startsWith("@")) return make<Image>(locate(folder, name));
  const String fallback = resourceName(name);
  const String value = settings != nullptr ? settings->getString(overrideKey(name), fallback) : fallback;
  Ref<Image> image = make<Image>(locate(folder, value));
  if (image->isLoaded() || value.equals(fallback)) return image;
  return make<Image>(fallback);
}

Ref<AudioClip> loadSound(const String& folder, const String& name, bool inMemory) {
  Ref<AudioClip> clip = make<AudioClip>();
  const int kind = isModule(name) ? AudioClip::MODULE : inMemory ? AudioClip::SAMPLE : AudioClip::STREAM;
  clip->load(locate(folder, name), kind);
  return clip;
}

}  // namespace assets

String resolveAssetName(User* settings, const String& name) {
  if (!name.startsWith("@")) return name;
  const String fallback = assets::resourceName(name);
  if (settings == nullptr) return fallback;
  const String value = settings->getString(assets::overrideKey(name), fallback);
  if (!fileExists(value.c_str())) return fallback;
  return value;
}

ImageHandle::ImageHandle(User* settings, const String& name)
    : m_resolved(resolveAssetName(settings, name)), m_image(make<Image>(m_resolved)) {
  // A file named by the settings that is no picture (damaged, a folder, a pipe) gives way to
  // the game's own, as it does for the loader: cards without backs are no game.
  if (m_image->isLoaded() || !name.startsWith("@")) return;
  const String fallback = assets::resourceName(name);
  if (m_resolved.equals(fallback)) return;
  m_resolved = fallback;
  m_image = make<Image>(m_resolved);
}

bool ImageHandle::instanceOf(const char* className) const {
  return classNameIs(className, "ImageHandle") || Object::instanceOf(className);
}

}  // namespace lang
