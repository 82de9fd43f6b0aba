#pragma once
// Named sprite frames from our JSON atlases (docs/formats.md, "img/img.plist").
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/SpriteFrame.h"

namespace pf {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Adds every frame of the atlas at plist. texturePath, when given, names the
    /// sheet and wins over the atlas's own "texture". False when the atlas cannot
    /// be read or parsed or its sheet cannot be loaded; frames with bad rectangles
    /// are skipped. Frames known before stay either way.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath = std::string());
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(const SpriteFramePtr& frame, const std::string& name);
    /// The frame of that name, or nullptr.
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    /// An image reference as the layout and particle files use it: a frame name
    /// first, then an image file as one whole-texture frame. nullptr when neither.
    SpriteFramePtr findImage(const std::string& reference) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, SpriteFramePtr> frames_;
    std::unordered_set<std::string> loadedAtlases_;
};

}  // namespace pf
