// Collects every generator's jobs and runs them on a pool of threads, heaviest first.
#include "bake.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "actors.h"
#include "bake_ledger.h"
#include "contact_sheet.h"
#include "game/data/asset_manifest.h"
#include "maps.h"
#include "skill_hits.h"
#include "text.h"

namespace assetgen {

std::vector<std::string> runJobs(std::vector<Job> jobs, const fs::path& out, int threads, bool quiet) {
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.weight > b.weight; });
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min<int>(threads, static_cast<int>(std::max<size_t>(1, jobs.size())));
    std::atomic<size_t> next{0};
    std::mutex mu;
    std::vector<std::string> failed;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            bool ok = false;
            try {
                ok = jobs[i].run(out);
            } catch (...) {
                ok = false;
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(mu);
                failed.push_back(jobs[i].name);
                if (!quiet) std::fprintf(stderr, "assetgen: failed: %s\n", jobs[i].name.c_str());
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    std::sort(failed.begin(), failed.end());
    return failed;
}

void addContentJobs(std::vector<Job>& jobs, const BakeContext& ctx) {
    fs::path content = ctx.options.content;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(content / "xml", ec)) {
        if (entry.path().extension() != ".xml") continue;
        fs::path from = entry.path();
        jobs.push_back({assets::kTablesFolder + from.filename().string(), [from](const fs::path& out) {
                            return copyFile(from, out / assets::kTablesFolder / from.filename());
                        }});
    }
    fs::path lang = content / assets::kLanguageFile;
    if (fs::exists(lang))
        jobs.push_back({assets::kLanguageFile,
                        [lang](const fs::path& out) { return copyFile(lang, out / assets::kLanguageFile); }});
    fs::path defaults = content / "settings" / "defaults.json";
    if (fs::exists(defaults))
        jobs.push_back({"settings/defaults.json", [defaults](const fs::path& out) {
                            return copyFile(defaults, out / "settings" / "defaults.json");
                        }});
    fs::path font = ctx.options.defaultFont, license = ctx.options.fontLicense;
    jobs.push_back(
        {assets::kDefaultFont, [font, license](const fs::path& out) {
             bool ok = copyFile(font, out / assets::kDefaultFont);
             if (fs::exists(license))
                 ok = copyFile(license, out / (std::string(assets::kDefaultFont) + ".copyright")) && ok;
             return ok;
         }});
}

void addActorJobs(std::vector<Job>& jobs, const BakeContext& ctx) {
    for (const ModelInfo& m : ctx.cast.models) {
        for (const std::string& anim : animationsFor(m.kind)) {
            ModelInfo copy = m;
            int weight = m.kind == ActorKind::Warrior ? 6 : (m.kind == ActorKind::General ? 3 : 2);
            jobs.push_back({assets::modelFolder(m.id) + assets::modelStem(m.id, anim),
                            [copy, anim](const fs::path& out) { return bakeModelAnimation(copy, anim, out); },
                            weight});
        }
    }
    for (const SkillInfo& skill : ctx.cast.skillInfo) {
        jobs.push_back(
            {assets::modelFolder(skill.id) + assets::modelStem(skill.id, assets::kSkillHitAnimation),
             [skill](const fs::path& out) { return bakeSkillHit(skill, out); }, 20});
    }
}

void addMapJobs(std::vector<Job>& jobs, const BakeContext& ctx) {
    std::vector<int> images;
    for (const BattlefieldInfo& b : ctx.cast.battlefields) {
        if (std::find(images.begin(), images.end(), b.image) == images.end()) {
            images.push_back(b.image);
            jobs.push_back({assets::battlefieldMap(b.image),
                            [b](const fs::path& out) {
                                return writePng(drawMap(b), out / assets::battlefieldMap(b.image));
                            },
                            15});
        }
        jobs.push_back({assets::miniMap(b.id), [b](const fs::path& out) {
                            return writePng(drawMiniMap(b), out / assets::miniMap(b.id));
                        }});
    }
}

int bake(const BakeOptions& options) {
    auto start = std::chrono::steady_clock::now();
    setTextFontPath(options.defaultFont.string());
    Content content = loadContent(options.content);
    Cast cast = buildCast(content);
    if (cast.madeUp && !options.quiet)
        std::fprintf(stderr, "assetgen: no model table under %s; baking a placeholder cast\n",
                     options.content.c_str());
    BakeContext ctx{content, cast, options};
    std::vector<Job> jobs;
    addContentJobs(jobs, ctx);
    addActorJobs(jobs, ctx);
    addMapJobs(jobs, ctx);
    addUiJobs(jobs, ctx);
    addFontJobs(jobs, ctx);
    addSoundJobs(jobs, ctx);
    addEffectJobs(jobs, ctx);
    addIconJobs(jobs, ctx);
    if (!options.only.empty()) {
        std::erase_if(jobs, [&](const Job& j) { return j.name.rfind(options.only, 0) != 0; });
    }
    size_t count = jobs.size();
    BakeLedger::instance().clear();
    std::vector<std::string> failed = runJobs(std::move(jobs), options.out, options.threads, options.quiet);
    if (options.only.empty() && failed.empty()) {
        if (!writeContactSheet(ctx, options.out)) failed.push_back("contact_sheet.png");
        // Only a whole bake knows every file the assets should hold.
        if (failed.empty() && !BakeLedger::instance().finish(options.out))
            failed.push_back(BakeLedger::listPath(options.out).string());
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!options.quiet)
        std::fprintf(stderr, "assetgen: %zu jobs into %s in %.1f s, %zu failed\n", count, options.out.c_str(),
                     secs, failed.size());
    return failed.empty() ? 0 : 1;
}

}  // namespace assetgen
