#pragma once
// Decoded images shared by path. Works before any renderer exists: the game
// preloads its shared images at launch and they reach the GPU on first draw.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/SpriteFrame.h"
#include "platform/render/Texture.h"

namespace pf {

class TextureCache {
public:
    static TextureCache& getInstance();

    /// The image at path (looked up through the asset search paths), decoded once
    /// and shared; nullptr when the file is missing or is not an image.
    TexturePtr addImage(const std::string& path);
    /// The same image as one whole-texture frame, made once and shared as the texture is.
    SpriteFramePtr addImageFrame(const std::string& path);
    /// Decodes every listed image now; returns how many could be loaded.
    int preload(const std::vector<std::string>& paths);
    /// Stores a texture made elsewhere under key (generated images).
    void addTexture(const std::string& key, const TexturePtr& texture);
    /// A texture already in the cache, or nullptr; never reads a file.
    TexturePtr getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    /// Drops every texture (sprites that hold one keep it alive).
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, TexturePtr> textures_;  // by resolved full path
    // Whole-texture frames of textures_ by the same key, dropped with their texture:
    // a layout asks for the same images every time it is built.
    std::unordered_map<std::string, SpriteFramePtr> wholeFrames_;
};

}  // namespace pf
