// assetgen: bakes every picture, sprite sheet, bitmap font, particle file and sound of the game into the
// assets folder (default), or checks that everything the game can ask for is there (--check).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bake.h"
#include "check.h"

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: assetgen [--out DIR] [--content DIR] [--jobs N] [--only PREFIX] [--quiet] [--check]\n"
        "  bakes into DIR (default ./assets) from the content folder (default %s);\n"
        "  --check verifies the baked files and the tables instead and exits non-zero on a fault\n",
        ASSETGEN_CONTENT_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::BakeOptions options;
    options.out = "assets";
    options.content = ASSETGEN_CONTENT_DIR;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            options.out = value();
        else if (a == "--content")
            options.content = value();
        else if (a == "--jobs")
            options.threads = std::atoi(value());
        else if (a == "--only")
            options.only = value();
        else if (a == "--quiet")
            options.quiet = true;
        else if (a == "--check")
            check = true;
        else {
            usage();
            return 2;
        }
    }
    if (check) {
        assetgen::CheckReport report = assetgen::checkAssets(options.out, options.content);
        for (const std::string& line : report.problems) std::printf("%s\n", line.c_str());
        std::printf("assetgen --check: %zu files checked, %zu problems\n", report.filesChecked,
                    report.problems.size());
        return report.problems.empty() ? 0 : 1;
    }
    return assetgen::bake(options);
}
