// Shares decoded textures by path. Loads synchronously or asynchronously (decoding on a few worker threads,
// completion on the main thread exactly once per request, also when the image fails). A missing image gives a
// visible placeholder texture and one log line. Images are converted to the default pixel format. A
// synchronous load of an image the worker is decoding waits for that decoding instead of decoding it again.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/texture.h"
#include "engine/resources/image_decoder.h"

namespace engine {

class TextureCache {
  public:
    using Completion = std::function<void(TexturePtr texture)>;  // null texture when the image failed

    static TextureCache* getInstance();

    // The texture of an image file (path relative to the resource root). Never null: a missing or broken
    // image yields the shared placeholder (Texture::isPlaceholder()).
    TexturePtr addImage(const std::string& path);
    // Decodes on a worker thread; done runs on the main thread (through Director::post) exactly once.
    void addImageAsync(const std::string& path, Completion done);
    // A texture already loaded, or null.
    TexturePtr textureForKey(const std::string& path) const;
    // Registers a texture made in memory (labels, generated images) under a key.
    void addTexture(const std::string& key, TexturePtr texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nothing outside the cache holds.
    void removeUnused();
    void removeAll();
    size_t size() const;
    // True while an asynchronous request has not completed.
    bool loading() const { return outstanding_ > 0; }
    // Waits until the loader has decoded every request made so far and posted its completion, which the
    // next Director::step runs; for tests and tools that need every image in the next frame.
    void waitForLoads();
    // Images decoded on the calling (main) thread so far, by synchronous loads; the worker's are not counted.
    int mainThreadDecodes() const { return mainThreadDecodes_; }
    // The path of the latest of them (empty before the first).
    const std::string& lastMainThreadDecode() const { return lastMainThreadDecode_; }

    // The magenta-and-black stand-in for missing images.
    static TexturePtr placeholder();

  private:
    class Loader;
    struct Job;
    struct Result;

    friend class ResetRegistry;
    TextureCache();
    ~TextureCache();
    // The cache key of a path: the full path of the file when it exists, else the text as given.
    std::string keyFor(const std::string& path) const;
    // Caches a decoded image (kept packed when it was decoded to RGBA4444).
    TexturePtr insert(const std::string& key, const std::string& name, ImageDecoder::Image image,
                      PixelFormat format);
    // Logs a failed image once per path.
    void reportFailure(const std::string& path, const std::string& why);
    // Runs on the main thread, in request order, once per asynchronous request.
    void finish(Job& job);

    std::unordered_map<std::string, TexturePtr> textures_;
    // Keys the loader is decoding, with where their results arrive.
    std::unordered_map<std::string, std::shared_ptr<Result>> decoding_;
    std::set<std::string> reported_;  // paths whose failure was already logged
    int outstanding_ = 0;             // asynchronous requests not yet completed
    int mainThreadDecodes_ = 0;
    std::string lastMainThreadDecode_;
    std::unique_ptr<Loader> loader_;
};

}  // namespace engine
