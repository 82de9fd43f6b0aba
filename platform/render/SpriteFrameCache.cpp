/*
 * Builds sprite frames from textures and keeps them in a map by name, filled from JSON atlases or
 * one at a time. Loading an atlas parses the text, finds its sheet, then adds each entry whose
 * rectangle fits the sheet. Lookups hand out shared pointers, so a frame removed or replaced here
 * lives on while a sprite holds it. The set of loaded atlas paths is kept apart from the frames.
 */
#include "platform/render/SpriteFrameCache.h"

#include <rapidjson/document.h>

#include <cmath>

#include "platform/files/FileUtils.h"
#include "platform/render/TextureCache.h"

namespace pf {

SpriteFramePtr SpriteFrame::createWithTexture(const TexturePtr& texture) {
    if (!texture) return nullptr;
    return create(texture,
                  Rect(0.f, 0.f, static_cast<float>(texture->getPixelsWide()),
                       static_cast<float>(texture->getPixelsHigh())),
                  1.f, texture->getName());
}

SpriteFramePtr SpriteFrame::create(const TexturePtr& texture, const Rect& rectPx, float pixelsPerUnit,
                                   const std::string& name) {
    // The negated comparison also rejects NaN, which `pixelsPerUnit <= 0.f` would let through.
    if (!texture || !(pixelsPerUnit > 0.f)) return nullptr;
    auto f = std::make_shared<SpriteFrame>();
    f->name = name;
    f->texture = texture;
    f->rect = rectPx;
    // A 128 pixel wide rectangle at 2 pixels per unit is 64 units wide.
    f->originalSize = Size(rectPx.size.width / pixelsPerUnit, rectPx.size.height / pixelsPerUnit);
    return f;
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

namespace {

// Keeps the trailing slash, so "img/a.plist" gives "img/" and a file name can be appended
// directly. A path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readInt(const rapidjson::Value& obj, const char* key, int& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return false;
    double v = it->value.GetDouble();
    // Checked before the conversion so the value fits an int, and so that sums such as x + w in
    // the atlas loader cannot overflow.
    if (!std::isfinite(v) || v < -1e7 || v > 1e7) return false;
    out = static_cast<int>(std::lround(v));
    return true;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath) {
    FileUtils& files = FileUtils::getInstance();
    const std::string text = files.getStringFromFile(plist);
    if (text.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto framesIt = doc.FindMember("frames");
    if (framesIt == doc.MemberEnd() || !framesIt->value.IsObject()) return false;

    float scale = 1.f;
    auto scaleIt = doc.FindMember("scale");
    if (scaleIt != doc.MemberEnd() && scaleIt->value.IsNumber()) {
        double s = scaleIt->value.GetDouble();
        // A missing, zero or negative scale leaves 1, so one pixel is one unit.
        if (std::isfinite(s) && s > 0.0) scale = static_cast<float>(s);
    }

    TexturePtr texture;
    TextureCache& textures = TextureCache::getInstance();
    if (!texturePath.empty()) {
        texture = textures.addImage(texturePath);
    } else {
        auto texIt = doc.FindMember("texture");
        if (texIt != doc.MemberEnd() && texIt->value.IsString()) {
            const std::string name = texIt->value.GetString();
            // The sheet sits beside its atlas; a path through the search paths is the fallback.
            texture = textures.addImage(folderOf(plist) + name);
            if (!texture) texture = textures.addImage(name);
        }
    }
    // No frame has been stored up to this point, so each failure return leaves the map and the set
    // of loaded atlases as they were.
    if (!texture) return false;

    const int texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
    for (auto& m : framesIt->value.GetObject()) {
        if (!m.value.IsObject()) continue;
        int x = 0, y = 0, w = 0, h = 0;
        if (!readInt(m.value, "x", x) || !readInt(m.value, "y", y) || !readInt(m.value, "w", w) ||
            !readInt(m.value, "h", h))
            continue;
        // The far edge may touch the border: on a 128 pixel wide sheet, x = 100 with w = 28 passes
        // and w = 29 is skipped.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texW || y + h > texH) continue;
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        // An entry with a known name replaces the earlier frame, so the atlas loaded last wins.
        frames_[name] = SpriteFrame::create(
            texture,
            Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)),
            scale, name);
    }
    // Recorded even if entries were skipped. The loader does not consult this set, so a second
    // call reads the atlas again.
    loadedAtlases_.insert(plist);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Compares the path string exactly as it was given to the loader.
    return loadedAtlases_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(const SpriteFramePtr& frame, const std::string& name) {
    if (frame && !name.empty()) frames_[name] = frame;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFramePtr SpriteFrameCache::findImage(const std::string& reference) const {
    if (reference.empty()) return nullptr;
    if (SpriteFramePtr f = getSpriteFrameByName(reference)) return f;
    // The frame made from a file is returned without being entered in frames_.
    return TextureCache::getInstance().addImageFrame(reference);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Cleared along with the frames so that no atlas is still reported as loaded once its frames
    // are gone.
    loadedAtlases_.clear();
}

}  // namespace pf
