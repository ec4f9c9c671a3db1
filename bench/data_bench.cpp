// Loading the twelve tables through BaseDataManager against tinyxml2 parsing the same bytes alone, in the
// same run. Uses the shipped tables (content/xml) when present, else the test fixtures.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/file_system.h"
#include "game/data/asset_manifest.h"
#include "game/data/base_data_manager.h"

namespace {
namespace fs = std::filesystem;

std::string root() {
    static std::string r = [] {
        std::string src = fs::path(__FILE__).parent_path().parent_path().string();
        std::string content = src + "/content/";
        return fs::exists(content + "xml/Scenes.xml") ? content : src + "/tests/fixtures/data/";
    }();
    return r;
}

const std::vector<std::string>& bytes() {
    static std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const char* t : assets::kTables) {
            std::ifstream in(root() + "xml/" + t, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            v.push_back(ss.str());
        }
        return v;
    }();
    return all;
}

// Baseline: tinyxml2 parsing the bytes of every table, with the same settings, and nothing else.
void parseOnly() {
    for (const std::string& b : bytes()) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        doc.Parse(b.data(), b.size());
        benchmark::DoNotOptimize(doc.RootElement());
    }
}

// The table building alone, from bytes already in memory (parse plus records).
void buildFromBytes() {
    for (size_t i = 0; i < bytes().size(); ++i) {
        DataTable t = BaseDataManager::parseTable(assets::kTables[i], bytes()[i].data(), bytes()[i].size());
        benchmark::DoNotOptimize(t.size());
    }
}

// Measured: every table through getXml from a cold cache (file read, parse, records built).
void loadAll() {
    BaseDataManager* m = BaseDataManager::getInstance();
    m->removeAllXml();
    for (const char* t : assets::kTables) benchmark::DoNotOptimize(m->getXml(t)->size());
}

void BM_Tinyxml2ParseOnly(benchmark::State& state) {
    for (auto _ : state) parseOnly();
}
BENCHMARK(BM_Tinyxml2ParseOnly);

void BM_BaseDataManagerLoadAllTables(benchmark::State& state) {
    for (auto _ : state) loadAll();
}
BENCHMARK(BM_BaseDataManagerLoadAllTables);

template <typename F>
double meanUs(int n, F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}
}  // namespace

int main(int argc, char** argv) {
    engine::FileSystem::getInstance()->setResourceRoot(root());
    size_t total = 0;
    for (const auto& b : bytes()) total += b.size();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loadAll();
    parseOnly();
    double parse = 0, build = 0, load = 0;
    for (int round = 0; round < 5; ++round) {  // interleaved, to share the machine's conditions
        parse += meanUs(40, parseOnly);
        build += meanUs(40, buildFromBytes);
        load += meanUs(40, loadAll);
    }
    std::printf("tables from %s: %zu files, %zu bytes\n", root().c_str(), bytes().size(), total);
    std::printf(
        "  tinyxml2 parse only %.1f us; parse and build the records %.1f us; getXml of all tables (read, "
        "parse, build) %.1f us\n",
        parse / 5, build / 5, load / 5);
    std::printf("ratio tinyxml2-parse/load-all-tables: %.2f (1.0 = loading costs nothing beyond the parse)\n",
                parse / load);
    return 0;
}
