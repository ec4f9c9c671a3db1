// The bake: a list of independent jobs (one sheet, one image, one font, one sound...) run on a pool of
// threads, followed by the jobs that need the others' output (the contact sheet).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cast.h"
#include "common.h"
#include "tables.h"

namespace assetgen {

struct BakeOptions {
    fs::path out;      // the assets folder
    fs::path content;  // the content folder (xml/, language/)
    fs::path defaultFont = ASSETGEN_DEFAULT_FONT;
    fs::path fontLicense = ASSETGEN_FONT_LICENSE;
    int threads = 0;   // 0: all cores
    std::string only;  // bake only jobs whose name starts with this (development)
    bool quiet = false;
};

struct Job {
    std::string name;
    std::function<bool(const fs::path& out)> run;
    int weight = 1;  // rough cost, heavier jobs start first
};

struct BakeContext {
    const Content& content;
    const Cast& cast;
    const BakeOptions& options;
};

// Job lists of each generator.
void addContentJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addActorJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addMapJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addUiJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addFontJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addSoundJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addEffectJobs(std::vector<Job>& jobs, const BakeContext& ctx);
void addIconJobs(std::vector<Job>& jobs, const BakeContext& ctx);

// Runs the jobs on the pool; returns the names of the failed ones.
std::vector<std::string> runJobs(std::vector<Job> jobs, const fs::path& out, int threads, bool quiet);

// Full bake; returns 0 on success.
int bake(const BakeOptions& options);

}  // namespace assetgen
