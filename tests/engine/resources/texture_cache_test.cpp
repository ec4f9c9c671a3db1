// The texture cache: sharing by path, the pixel format, the placeholder, dropping unused textures, and the
// asynchronous loader's promise: one completion per request, on the main thread, in request order.
#include "engine/resources/texture_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "resource_test_support.h"
#include "tests/wait_until.h"

namespace {
using engine::TextureCache;
using engine::TexturePtr;

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = resource_test::freshResourceRoot();
        resource_test::writePng(root, "a.png", 8, 4, {10, 20, 30, 200});
        resource_test::writePng(root, "dir/b.png", 2, 2, {255, 0, 0, 255});
        resource_test::writeText(root, "broken.png", "not an image");
        engine::Log::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override { engine::Log::setSink(nullptr); }
    // Steps the director until done holds (the loads run on the loader thread).
    static void stepUntil(const std::function<bool()>& done) {
        testsupport::waitUntil(done, testsupport::kGenerousWait,
                               [] { engine::Director::getInstance()->step(0); });
    }

    TextureCache* cache = TextureCache::getInstance();
    std::string root;
    std::vector<std::string> log;
};

TEST(TextureFormat, TheResetBetweenTestsRestoresTheFormatImagesAreKeptIn) {
    engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    engine::ResetRegistry::resetAll();
    EXPECT_EQ(engine::Texture::defaultPixelFormat(), engine::PixelFormat::RGBA8888);
}

TEST_F(TextureCacheTest, SharesByPathAndConvertsToTheDefaultFormat) {
    struct Case {
        engine::PixelFormat format;
        std::vector<uint8_t> firstPixel;
    } cases[] = {{engine::PixelFormat::RGBA8888, {10, 20, 30, 200}},
                 // 4 bits a channel, dithered: the top left pixel rounds at the lowest threshold.
                 {engine::PixelFormat::RGBA4444, {0, 17, 17, 187}}};
    for (const auto& c : cases) {
        cache->removeAll();
        engine::Texture::setDefaultPixelFormat(c.format);
        TexturePtr t = cache->addImage("a.png");
        ASSERT_EQ(t->width(), 8);
        ASSERT_EQ(t->height(), 4);
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_EQ(std::vector<uint8_t>(t->pixels().begin(), t->pixels().begin() + 4), c.firstPixel);
        EXPECT_EQ(cache->addImage("a.png"), t);
        EXPECT_EQ(cache->addImage(root + "a.png"), t);  // the same file by its full path
        EXPECT_EQ(cache->textureForKey("a.png"), t);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(TextureCacheTest, MissingOrBrokenImageGivesThePlaceholderAndOneLogLine) {
    for (const char* path : {"nope.png", "broken.png"}) {
        log.clear();
        TexturePtr t = cache->addImage(path);
        EXPECT_TRUE(t->isPlaceholder()) << path;
        EXPECT_EQ(t, TextureCache::placeholder());
        EXPECT_TRUE(cache->addImage(path)->isPlaceholder());
        ASSERT_EQ(log.size(), 1u) << path;
        EXPECT_NE(log[0].find(path), std::string::npos);
    }
    EXPECT_EQ(cache->textureForKey("nope.png"), nullptr);
    EXPECT_EQ(cache->size(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyTexturesNothingHolds) {
    TexturePtr held = cache->addImage("a.png");
    cache->addImage("dir/b.png");
    cache->addTexture("label:1", std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>(4, 255)));
    ASSERT_EQ(cache->size(), 3u);
    cache->removeUnused();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->textureForKey("a.png"), held);
    EXPECT_EQ(cache->textureForKey("dir/b.png"), nullptr);
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->size(), 0u);
    // A texture dropped from the cache while held is decoded anew on the next request.
    EXPECT_NE(cache->addImage("a.png"), held);
}

TEST_F(TextureCacheTest, AsyncCompletesOncePerRequestOnTheMainThreadInOrder) {
    const std::vector<std::string> paths = {"a.png", "nope.png",   "dir/b.png",
                                            "a.png", "broken.png", "dir/b.png"};
    struct Done {
        size_t index;
        TexturePtr texture;
        std::thread::id thread;
    };
    std::vector<Done> done;
    for (size_t i = 0; i < paths.size(); ++i) {
        cache->addImageAsync(paths[i], [&done, i](TexturePtr t) {
            done.push_back({i, t, std::this_thread::get_id()});
        });
    }
    EXPECT_TRUE(done.empty());  // nothing completes inside the request
    stepUntil([&] { return done.size() >= paths.size(); });
    // A few more frames: nothing completes twice.
    for (int i = 0; i < 5; ++i) engine::Director::getInstance()->step(0);
    ASSERT_EQ(done.size(), paths.size());
    for (size_t i = 0; i < done.size(); ++i) {
        EXPECT_EQ(done[i].index, i);
        EXPECT_EQ(done[i].thread, std::this_thread::get_id());
    }
    EXPECT_EQ(done[0].texture, cache->textureForKey("a.png"));
    EXPECT_EQ(done[1].texture, nullptr);
    EXPECT_EQ(done[2].texture, cache->textureForKey("dir/b.png"));
    EXPECT_EQ(done[3].texture, done[0].texture);  // the repeated request shares the first one's texture
    EXPECT_EQ(done[4].texture, nullptr);
    EXPECT_EQ(done[5].texture, done[2].texture);
    ASSERT_TRUE(done[0].texture);
    EXPECT_EQ(done[0].texture->width(), 8);
    EXPECT_EQ(log.size(), 2u);  // one line for each failed image
}

TEST_F(TextureCacheTest, AsyncOfACachedImageCompletesNextFrameButAfterEarlierRequests) {
    TexturePtr a = cache->addImage("a.png");
    std::vector<std::string> order;
    cache->addImageAsync("a.png", [&](TexturePtr t) { order.push_back(t == a ? "a" : "?"); });
    engine::Director::getInstance()->step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));

    cache->addImageAsync("dir/b.png", [&](TexturePtr t) { order.push_back(t ? "b" : "?"); });
    cache->addImageAsync("a.png", [&](TexturePtr t) { order.push_back(t == a ? "a" : "?"); });
    stepUntil([&] { return order.size() >= 3; });
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(TextureCacheTest, SynchronousLoadOfAnImageBeingDecodedTakesTheLoadersResult) {
    struct Case {
        const char* path;
        bool loads;
    };
    for (const Case c : {Case{"dir/b.png", true}, Case{"broken.png", false}}) {
        SCOPED_TRACE(c.path);
        cache->removeAll();
        log.clear();
        TexturePtr completed;
        bool done = false;
        cache->addImageAsync(c.path, [&](TexturePtr t) {
            completed = t;
            done = true;
        });
        const int decodes = cache->mainThreadDecodes();
        TexturePtr now = cache->addImage(c.path);
        EXPECT_EQ(cache->mainThreadDecodes(), decodes) << "waited for the loader instead of decoding";
        EXPECT_EQ(now->isPlaceholder(), !c.loads);
        stepUntil([&] { return done; });
        ASSERT_TRUE(done);
        EXPECT_EQ(completed, c.loads ? now : nullptr) << "the completion shares the texture";
        EXPECT_EQ(log.size(), c.loads ? 0u : 1u) << "a failure is logged once";
    }
    cache->addImage("a.png");
    EXPECT_EQ(cache->lastMainThreadDecode(), "a.png") << "an image nobody decodes yet is decoded here";
}

}  // namespace
