// Widget costs against baselines measured in the same run:
// - a TrueType label rendering a wrapped Chinese paragraph in a 300-point box, against SDL2_ttf rendering the
//   same text wrapped at the same width by itself (goal: within 2x);
// - visiting 1,000 sprites inside a scroll view that clips them, against a hand loop writing the same 1,000
//   quads into a render queue (goal: within 4x), and against visiting them in a plain node, which shows what
//   the clipping costs (goal: within 1.5x).
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/backends/sdl/sdl_font_face.h"
#include "engine/core/scene.h"
#include "engine/widgets/font_cache.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"

namespace {
using namespace engine;

const std::string kTexts[2] = {
    "聚宝盆存满时，击杀本场景所有将领就能得到奖励，升级能开启高倍场景和连招(连招越多，消耗越大)",
    "击杀技能兵能获得怒气，怒气存满时，点击这里就可以释放技能，每隔一段时间就可以领取定额金币。"};
constexpr int kSprites = 1000;

void BM_LabelRender(benchmark::State& state) {
    auto label = Label::create(kTexts[0], "Arial", 24, {300, 0});
    int i = 0;
    for (auto _ : state) {
        label->setString(kTexts[++i % 2]);
        benchmark::DoNotOptimize(label->getTexture());
    }
}
BENCHMARK(BM_LabelRender);

void BM_TtfWrappedRender(benchmark::State& state) {
    // The very face the label draws with.
    auto* face = dynamic_cast<SdlFontFace*>(FontCache::getInstance()->font("Arial", 24));
    TTF_Font* font = face ? face->ttfFont() : nullptr;
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, kTexts[++i % 2].c_str(), {255, 255, 255, 255}, 300);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        benchmark::DoNotOptimize(rgba);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
}
BENCHMARK(BM_TtfWrappedRender);

void BM_ScrollViewVisit(benchmark::State& state) {
    auto tex = std::make_shared<Texture>(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255));
    auto scene = Scene::create();
    auto view = ScrollView::create({600, 400});
    for (int i = 0; i < kSprites; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>(i % 50) * 24,
                       static_cast<float>(i / 50) * 20);  // about half outside
        view->getContainer()->addChild(s);
    }
    scene->addChild(view);
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        DrawContext ctx{q, AffineTransform::identity(), 1.0f};
        scene->visit(ctx);
        benchmark::DoNotOptimize(q.quads.data());
    }
}
BENCHMARK(BM_ScrollViewVisit);

void BM_PlainVisit(benchmark::State& state) {
    auto tex = std::make_shared<Texture>(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255));
    auto scene = Scene::create();
    auto view = Node::create();
    for (int i = 0; i < kSprites; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>(i % 50) * 24, static_cast<float>(i / 50) * 20);
        view->addChild(s);
    }
    scene->addChild(view);
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        DrawContext ctx{q, AffineTransform::identity(), 1.0f};
        scene->visit(ctx);
        benchmark::DoNotOptimize(q.quads.data());
    }
}
BENCHMARK(BM_PlainVisit);

void BM_HandQuads(benchmark::State& state) {
    auto tex = std::make_shared<Texture>(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255));
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        for (int i = 0; i < kSprites; ++i) {
            float x = static_cast<float>(i % 50) * 24 - 8, y = static_cast<float>(i / 50) * 20 - 8;
            Quad quad;
            const float corners[4][4] = {
                {x, y, 0, 1}, {x + 16, y, 1, 1}, {x, y + 16, 0, 0}, {x + 16, y + 16, 1, 0}};
            for (int k = 0; k < 4; ++k) {
                quad.v[k].pos = {corners[k][0], corners[k][1]};
                quad.v[k].u = corners[k][2];
                quad.v[k].v = corners[k][3];
            }
            quad.texture = tex.get();
            q.quads.push_back(quad);
        }
        benchmark::DoNotOptimize(q.quads.data());
    }
}
BENCHMARK(BM_HandQuads);

// Remembers each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!r.error_occurred && r.iterations > 0)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

void printRatio(const RatioReporter& r, const char* what, const char* a, const char* b, double goal) {
    auto x = r.times.find(a), y = r.times.find(b);
    if (x == r.times.end() || y == r.times.end() || y->second <= 0) return;
    double ratio = x->second / y->second;
    std::printf("widgets ratio (%s): %.2fx (goal: within %.1fx) %s\n", what, ratio, goal,
                ratio <= goal ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "Label / SDL_ttf wrapped render", "BM_LabelRender", "BM_TtfWrappedRender", 2);
    printRatio(reporter, "scroll view of 1000 sprites / hand-written quads", "BM_ScrollViewVisit",
               "BM_HandQuads", 4);
    printRatio(reporter, "scroll view / plain node, the clipping", "BM_ScrollViewVisit", "BM_PlainVisit",
               1.5);
    benchmark::Shutdown();
    return 0;
}
