/*
 * Shares decoded images and their whole-texture frames through two maps keyed by the resolved full
 * path, so two spellings that resolve to the same file share one entry. addImage and addImageFrame
 * need a path that resolves, while the functions that go through keyFor also accept names without
 * a file. A change to a texture's entry must drop the frame under the same key.
 */
#include "platform/render/TextureCache.h"

#include "platform/files/FileUtils.h"

namespace pf {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// Falls back to the path as given when it does not resolve, so a generated texture can be stored,
// found and removed under a made-up name.
std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

TexturePtr TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    // Failures are not remembered: a file written later (tests, generators) still loads.
    TexturePtr t = Texture::createFromEncoded(files.getDataFromFile(full), path);
    if (t) textures_.emplace(full, t);
    return t;
}

SpriteFramePtr TextureCache::addImageFrame(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return nullptr;
    auto known = wholeFrames_.find(full);
    if (known != wholeFrames_.end()) return known->second;
    // Going through addImage leaves the texture in textures_ as well, so the frame and later
    // addImage calls share one decoded image.
    SpriteFramePtr frame = SpriteFrame::createWithTexture(addImage(path));
    if (frame) wholeFrames_.emplace(full, frame);
    return frame;
}

// Counts the paths that yield a texture, not the files decoded: a loadable image listed twice adds
// 2.
int TextureCache::preload(const std::vector<std::string>& paths) {
    int loaded = 0;
    for (const std::string& p : paths)
        if (addImage(p)) ++loaded;
    return loaded;
}

void TextureCache::addTexture(const std::string& key, const TexturePtr& texture) {
    if (key.empty() || !texture) return;
    const std::string k = keyFor(key);
    textures_[k] = texture;
    // A cached frame would still show the replaced texture; without it, addImageFrame builds a new
    // one.
    wholeFrames_.erase(k);
}

TexturePtr TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    const std::string k = keyFor(path);
    textures_.erase(k);
    wholeFrames_.erase(k);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    wholeFrames_.clear();
}

}  // namespace pf
