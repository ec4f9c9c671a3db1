// The texture cache: the path → texture map on the main thread, and the loader threads that decode
// asynchronous requests (a few at once) and hand each result back through Director::post, so completions
// arrive on the main thread in the order they were requested.
#include "engine/resources/texture_cache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"

namespace engine {

// What the loader made of one decoding request, written under the loader's lock. A synchronous load of the
// same image may take the image first; the completion then shares the texture that load made.
struct TextureCache::Result {
    bool done = false;
    PixelFormat format = PixelFormat::RGBA8888;  // what the image was decoded to
    std::optional<ImageDecoder::Image> image;
    std::string error;
};

// One asynchronous request. Requests that need no decoding (already cached, or a second request for an image
// still being decoded) pass through the loader too, so that they keep their place in the order.
struct TextureCache::Job {
    std::string key;
    std::string fullPath;  // empty when the file does not exist
    std::string name;      // the path as requested
    PixelFormat format = PixelFormat::RGBA8888;
    bool decode = false;
    TexturePtr ready;                // the cached texture for a pass-through request
    std::shared_ptr<Result> result;  // set when decode is
    Completion done;
};

class TextureCache::Loader {
  public:
    explicit Loader(TextureCache* owner) : owner_(owner) {
        // A few decoders at once shorten a loading list; one is kept for the main thread and one for the
        // rest of the machine.
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::clamp(cores > 2 ? cores - 2 : 1u, 1u, kMaxThreads);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { run(); });
    }
    ~Loader() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void enqueue(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.emplace_back(nextTicket_++, std::move(job));
        }
        wake_.notify_one();
    }

    // Waits until every job enqueued so far has been posted to the main thread.
    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        decoded_.wait(lock, [this] { return nextPost_ == nextTicket_; });
    }
    // Waits until the loader has finished the decoding whose result this is.
    void wait(const Result& result) {
        std::unique_lock<std::mutex> lock(mutex_);
        decoded_.wait(lock, [&result] { return result.done; });
    }
    // Takes the image out of a finished result (nothing when it failed or was taken).
    std::optional<ImageDecoder::Image> take(Result& result) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(result.image, std::nullopt);
    }

  private:
    static constexpr unsigned kMaxThreads = 4;

    void run() {
        for (;;) {
            uint64_t ticket = 0;
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                ticket = queue_.front().first;
                job = std::move(queue_.front().second);
                queue_.pop_front();
            }
            std::optional<ImageDecoder::Image> image;
            std::string error;
            if (job.decode) {
                // The path is absolute, so reading it touches no state the main thread changes.
                auto bytes = job.fullPath.empty()
                                 ? std::nullopt
                                 : FileSystem::getInstance()->readBytes(job.fullPath, &error);
                if (bytes) {
                    image = ImageDecoder::decode(*bytes, job.format, &error);
                } else if (job.fullPath.empty()) {
                    error = "file not found";
                }
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (job.result) {
                    job.result->image = std::move(image);
                    job.result->error = std::move(error);
                    job.result->done = true;
                }
                // Completions go out in request order: a job decoded early waits for those before it.
                finished_.emplace(ticket, std::move(job));
                for (auto it = finished_.find(nextPost_); it != finished_.end();
                     it = finished_.find(nextPost_)) {
                    TextureCache* owner = owner_;
                    Director::getInstance()->post(
                        [owner, done = std::move(it->second)]() mutable { owner->finish(done); });
                    finished_.erase(it);
                    ++nextPost_;
                }
            }
            decoded_.notify_all();
        }
    }

    TextureCache* owner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::deque<std::pair<uint64_t, Job>> queue_;
    std::map<uint64_t, Job> finished_;  // decoded, waiting for an earlier request to complete
    uint64_t nextTicket_ = 0, nextPost_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

TextureCache* TextureCache::getInstance() {
    static TextureCache* pIns = ResetRegistry::makeInstance<TextureCache>();
    return pIns;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileSystem::getInstance()->fullPathFor(path);
    return full.empty() ? path : full;
}

TexturePtr TextureCache::insert(const std::string& key, const std::string& name, ImageDecoder::Image image,
                                PixelFormat format) {
    auto tex = format == PixelFormat::RGBA4444
                   ? Texture::packed4444(image.width, image.height, image.rgba, name)
                   : std::make_shared<Texture>(image.width, image.height, std::move(image.rgba), name);
    textures_[key] = tex;
    return tex;
}

void TextureCache::reportFailure(const std::string& path, const std::string& why) {
    if (reported_.insert(path).second)
        ENGINE_LOG("TextureCache: cannot load image %s: %s", path.c_str(), why.c_str());
}

TexturePtr TextureCache::addImage(const std::string& path) {
    std::string full = FileSystem::getInstance()->fullPathFor(path);
    std::string key = full.empty() ? path : full;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = decoding_.find(key); it != decoding_.end()) {
        // The loader has it in hand: wait for its result rather than decoding on this thread as well.
        std::shared_ptr<Result> result = it->second;
        loader_->wait(*result);
        if (std::optional<ImageDecoder::Image> image = loader_->take(*result))
            return insert(key, path, std::move(*image), result->format);
        if (auto again = textures_.find(key); again != textures_.end()) return again->second;
        reportFailure(path, result->error);
        return placeholder();
    }
    if (full.empty()) {
        reportFailure(path, "file not found");
        return placeholder();
    }
    std::string error;
    auto bytes = FileSystem::getInstance()->readBytes(full, &error);
    if (!bytes) {
        reportFailure(path, error);
        return placeholder();
    }
    ++mainThreadDecodes_;
    lastMainThreadDecode_ = path;
    const PixelFormat format = Texture::defaultPixelFormat();
    auto image = ImageDecoder::decode(*bytes, format, &error);
    if (!image) {
        reportFailure(path, error);
        return placeholder();
    }
    return insert(key, path, std::move(*image), format);
}

void TextureCache::addImageAsync(const std::string& path, Completion done) {
    Job job;
    job.fullPath = FileSystem::getInstance()->fullPathFor(path);
    job.key = job.fullPath.empty() ? path : job.fullPath;
    job.name = path;
    job.format = Texture::defaultPixelFormat();
    job.done = std::move(done);
    ++outstanding_;
    if (auto it = textures_.find(job.key); it != textures_.end()) {
        job.ready = it->second;
        if (outstanding_ == 1) {
            // Nothing earlier is waiting, so the completion can skip the loader and still keep the order.
            Director::getInstance()->post([this, job = std::move(job)]() mutable { finish(job); });
            return;
        }
    } else {
        // A second request for an image in flight does not decode again: it takes the first one's result.
        auto [slot, first] = decoding_.try_emplace(job.key);
        job.decode = first;
        if (first) {
            slot->second = std::make_shared<Result>();
            slot->second->format = job.format;
            job.result = slot->second;
        }
    }
    if (!loader_) loader_ = std::make_unique<Loader>(this);
    loader_->enqueue(std::move(job));
}

void TextureCache::waitForLoads() {
    if (loader_) loader_->waitUntilIdle();
}

void TextureCache::finish(Job& job) {
    --outstanding_;
    TexturePtr tex = job.ready;
    if (job.decode) {
        decoding_.erase(job.key);
        // A synchronous load of the same image may have finished first; share that one.
        auto it = textures_.find(job.key);
        if (it != textures_.end()) {
            tex = it->second;
        } else if (job.result->image) {
            tex = insert(job.key, job.name, std::move(*job.result->image), job.format);
        } else {
            reportFailure(job.name, job.result->error);
        }
    } else if (!tex) {
        auto it = textures_.find(job.key);
        if (it != textures_.end()) tex = it->second;
    }
    if (job.done) job.done(tex);
}

TexturePtr TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(keyFor(path));
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
    if (texture) textures_[keyFor(key)] = std::move(texture);
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(keyFor(path));
}

void TextureCache::removeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::removeAll() {
    textures_.clear();
}

size_t TextureCache::size() const {
    return textures_.size();
}

TexturePtr TextureCache::placeholder() {
    static TexturePtr tex = [] {
        const int n = 16, cell = 4;
        std::vector<uint8_t> rgba(rgbaBytes(n, n));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
                uint8_t* p = &rgba[rgbaOffset(x, y, n)];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        auto t = std::make_shared<Texture>(n, n, std::move(rgba), "placeholder");
        t->setPlaceholder(true);
        return t;
    }();
    return tex;
}

}  // namespace engine
