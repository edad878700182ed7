#pragma once
#include "base/AudioClip.h"
#include "base/Image.h"
#include "base/Ref.h"
#include "base/String.h"

namespace lang {

class User;

// The names by which screens ask for their pictures and sounds:
//   "+name"  the "FILE" resource "name" of the resource library;
//   "@name"  an image the settings may replace: the settings string under "name" gives
//            the file, and "+name" stands in when it is unset or unusable;
//   "*name"  the same as "name" ('*' only keeps a sound out of memory, see loadSoundAsset);
//   other    a file in the program folder; ".bin" names an image pack.
namespace assets {

// name without one leading '*'.
String stripStar(const String& name);
// "+name" for "@name" (or for any name: its first character is replaced).
String resourceName(const String& name);
// The settings key of an '@' name: the name without its '@'.
String overrideKey(const String& name);

bool isImagePack(const String& name);  // ends in ".bin"
bool isModule(const String& name);     // ends in ".s3m", ".mod" or ".xm"

// What the loader reads for a path: a '+' name unchanged, anything else below folder.
String locate(const String& folder, const String& path);

// The loader's image: "@name" tries the file the settings name (below folder) and falls
// back to "+name" when that gives no pixels; other names are read as they resolve,
// loaded or not. Always an Image (without pixels when nothing could be read).
Ref<Image> loadImage(User* settings, const String& folder, const String& name);

// A clip for a sound name (without its '*'): a module for module names, else a sample in
// memory when inMemory, else a stream. '+' names are resources, others below folder.
Ref<AudioClip> loadSound(const String& folder, const String& name, bool inMemory);

}  // namespace assets

// The game code's reading of an '@' name: the file the settings name, taken as it stands
// (a relative path from the current folder), when something exists there; else "+name".
// Other names come back unchanged. settings may be null (no overrides).
String resolveAssetName(User* settings, const String& name);

// One image loaded from resolveAssetName(settings, name), or from "+name" when the file
// the settings name is no picture; card pictures and dialog art that the player may replace
// with a file of their own.
class ImageHandle : public Object {
 public:
  ImageHandle(User* settings, const String& name);

  static const char* className() { return "ImageHandle"; }
  bool instanceOf(const char* className) const override;

  // Borrowed; never null (an image without pixels when nothing could be read).
  Image* get() const { return m_image.get(); }
  const String& getResolvedName() const { return m_resolved; }

 private:
  String m_resolved;
  Ref<Image> m_image;
};

}  // namespace lang
