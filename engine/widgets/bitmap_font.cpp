// Parsing of BMFont text files and loading of their pages.
#include "engine/widgets/bitmap_font.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"
#include "engine/resources/texture_cache.h"

namespace engine {
namespace {

std::map<std::string, BitmapFontPtr>& cache() {
    static auto* const fonts = [] {
        auto* made = new std::map<std::string, BitmapFontPtr>();
        ResetRegistry::add([made] { made->clear(); });
        return made;
    }();
    return *fonts;
}

// One line: its tag and its key=value pairs (values may be quoted and then hold spaces).
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
};

bool splitLine(const std::string& text, Line& out) {
    size_t i = 0, n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
    out.tag = text.substr(start, i - start);
    while (true) {
        skipSpace();
        if (i >= n) return true;
        size_t eq = text.find('=', i);
        if (eq == std::string::npos) return false;
        std::string key = text.substr(i, eq - i);
        if (key.empty() || key.find_first_of(" \t") != std::string::npos) return false;
        i = eq + 1;
        std::string value;
        if (i < n && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
            value = text.substr(start, i - start);
        }
        out.values[key] = value;
    }
}

bool intValue(const Line& line, const std::string& key, int& out) {
    auto it = line.values.find(key);
    if (it == line.values.end()) return false;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// More pages than any real font has: a bound on what a malformed count can make the parser hold.
constexpr int kMaxPages = 64;

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

BitmapFontPtr BitmapFont::parse(const std::string& text, std::string* error) {
    auto fail = [error](const std::string& why) -> BitmapFontPtr {
        if (error) *error = why;
        return nullptr;
    };
    auto font = std::make_shared<BitmapFont>();
    bool haveCommon = false;
    int declaredPages = 1;
    // A UTF-8 byte-order mark is not part of the first line.
    std::istringstream in(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        Line line;
        if (!splitLine(raw, line)) return fail("line " + std::to_string(lineNo) + " is not key=value pairs");
        const std::string where = " on line " + std::to_string(lineNo);
        if (line.tag == "info") {
            font->face_ = line.values["face"];
        } else if (line.tag == "common") {
            int lh = 0, base = 0, pages = 1;
            if (!intValue(line, "lineHeight", lh) || lh <= 0) return fail("bad lineHeight" + where);
            if (!intValue(line, "base", base)) return fail("bad base" + where);
            if (!intValue(line, "scaleW", font->scaleW_) || !intValue(line, "scaleH", font->scaleH_) ||
                font->scaleW_ <= 0 || font->scaleH_ <= 0) {
                return fail("bad scaleW/scaleH" + where);
            }
            if (line.values.count("pages") &&
                (!intValue(line, "pages", pages) || pages < 1 || pages > kMaxPages)) {
                return fail("bad pages" + where);
            }
            declaredPages = pages;
            font->lineHeight_ = static_cast<float>(lh);
            font->base_ = static_cast<float>(base);
            haveCommon = true;
        } else if (line.tag == "page") {
            int id = -1;
            if (!intValue(line, "id", id) || id < 0 || id >= kMaxPages) return fail("bad page id" + where);
            const std::string& file = line.values["file"];
            // The page lies beside the font file.
            if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) {
                return fail("bad page file" + where);
            }
            auto index = static_cast<size_t>(id);
            if (font->pageFiles_.size() <= index) font->pageFiles_.resize(index + 1);
            if (!font->pageFiles_[index].empty())
                return fail("page " + std::to_string(id) + " twice" + where);
            font->pageFiles_[index] = file;
        } else if (line.tag == "char") {
            int id, x, y, w, h, xo, yo, xa, page = 0;
            if (!intValue(line, "id", id) || !intValue(line, "x", x) || !intValue(line, "y", y) ||
                !intValue(line, "width", w) || !intValue(line, "height", h) ||
                !intValue(line, "xoffset", xo) || !intValue(line, "yoffset", yo) ||
                !intValue(line, "xadvance", xa)) {
                return fail("char without id, x, y, width, height, xoffset, yoffset and xadvance" + where);
            }
            if (line.values.count("page") && (!intValue(line, "page", page) || page < 0)) {
                return fail("bad char page" + where);
            }
            if (id < 0 || x < 0 || y < 0 || w < 0 || h < 0) return fail("negative char value" + where);
            Glyph g;
            g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h));
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(xa);
            g.page = static_cast<size_t>(page);
            font->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            int first, second, amount;
            if (!intValue(line, "first", first) || !intValue(line, "second", second) ||
                !intValue(line, "amount", amount)) {
                return fail("kerning without first, second and amount" + where);
            }
            font->kerning_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                static_cast<float>(amount);
        } else if (!line.tag.empty() && line.tag != "chars" && line.tag != "kernings") {
            return fail("unknown line '" + line.tag + "'" + where);
        }
    }
    if (!haveCommon) return fail("no common line");
    if (font->pageFiles_.empty()) return fail("no page line");
    for (size_t i = 0; i < font->pageFiles_.size(); ++i) {
        if (font->pageFiles_[i].empty()) return fail("no line for page " + std::to_string(i));
    }
    if (font->pageFiles_.size() != static_cast<size_t>(declaredPages)) {
        return fail("common names " + std::to_string(declaredPages) + " pages, the file has " +
                    std::to_string(font->pageFiles_.size()));
    }
    if (font->glyphs_.empty()) return fail("no char lines");
    for (const auto& [code, g] : font->glyphs_) {
        if (g.page >= font->pageFiles_.size()) {
            return fail("char " + std::to_string(static_cast<uint32_t>(code)) + " is on a missing page");
        }
        if (g.rect.maxX() > static_cast<float>(font->scaleW_) ||
            g.rect.maxY() > static_cast<float>(font->scaleH_)) {
            return fail("char " + std::to_string(static_cast<uint32_t>(code)) + " lies outside the page");
        }
    }
    return font;
}

BitmapFontPtr BitmapFont::fromFile(const std::string& fntPath) {
    auto& fonts = cache();
    auto it = fonts.find(fntPath);
    if (it != fonts.end()) return it->second;
    BitmapFontPtr font;
    std::string error;
    std::optional<std::string> text = FileSystem::getInstance()->readText(fntPath, &error);
    if (!text) {
        ENGINE_LOG("bitmap font %s: cannot read the file (%s)", fntPath.c_str(), error.c_str());
    } else if (!(font = parse(*text, &error))) {
        ENGINE_LOG("bitmap font %s rejected: %s", fntPath.c_str(), error.c_str());
    } else {
        font->path_ = fntPath;
        font->pages_.resize(font->pageFiles_.size());
        TextureCache* textures = TextureCache::getInstance();
        FileSystem* files = FileSystem::getInstance();
        std::vector<size_t> pending;
        for (size_t i = 0; i < font->pageFiles_.size() && !font->rejected_; ++i) {
            const std::string image = directoryOf(fntPath) + font->pageFiles_[i];
            if (TexturePtr tex = textures->textureForKey(image)) {
                font->takePage(i, tex);
            } else if (files->fullPathFor(image).empty()) {
                font->reject(font->pageFiles_[i]);
            } else {
                pending.push_back(i);
            }
        }
        if (font->rejected_) {
            font.reset();
        } else {
            // The completions find the font through a weak pointer: a font purged meanwhile takes nothing.
            std::weak_ptr<BitmapFont> weak = font;
            font->waiting_ = static_cast<int>(pending.size());
            for (size_t i : pending) {
                textures->addImageAsync(directoryOf(fntPath) + font->pageFiles_[i],
                                        [weak, i](TexturePtr tex) {
                                            BitmapFontPtr arrived = weak.lock();
                                            if (!arrived) return;
                                            --arrived->waiting_;
                                            if (!arrived->rejected_)
                                                arrived->takePage(i, tex ? tex : TextureCache::placeholder());
                                        });
            }
        }
    }
    fonts[fntPath] = font;  // failures too, so a broken font is reported once
    return font;
}

void BitmapFont::takePage(size_t index, const TexturePtr& tex) {
    // Every page is scaleW x scaleH at least; one that is missing or smaller rejects the font.
    if (tex->isPlaceholder() || tex->width() < scaleW_ || tex->height() < scaleH_) {
        reject(pageFiles_[index]);
        return;
    }
    pages_[index] = SpriteFrame::fromTexture(tex, pageFiles_[index]);
}

void BitmapFont::reject(const std::string& pageFile) {
    ENGINE_LOG("bitmap font %s rejected: page %s missing or smaller than %dx%d", path_.c_str(),
               pageFile.c_str(), scaleW_, scaleH_);
    rejected_ = true;
    for (SpriteFramePtr& page : pages_) page.reset();
    // The next request for the path gets no font; labels holding this one draw nothing.
    auto& fonts = cache();
    if (auto it = fonts.find(path_); it != fonts.end() && it->second.get() == this) it->second = nullptr;
}

std::vector<std::string> BitmapFont::pageImages(const std::string& fntPath) {
    std::vector<std::string> images;
    std::optional<std::string> text = FileSystem::getInstance()->readText(fntPath);
    if (!text) return images;
    std::istringstream in(*text);
    std::string raw;
    while (std::getline(in, raw)) {
        if (raw.compare(0, 5, "page ") != 0) continue;
        Line line;
        if (!splitLine(raw, line)) continue;
        const std::string& file = line.values["file"];
        if (!file.empty() && file[0] != '/' && file.find("..") == std::string::npos) {
            images.push_back(directoryOf(fntPath) + file);
        }
    }
    return images;
}

void BitmapFont::purgeCache() {
    cache().clear();
}

const SpriteFramePtr& BitmapFont::page(size_t index) const {
    static const SpriteFramePtr kNone;
    return index < pages_.size() ? pages_[index] : kNone;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

void BitmapFont::reportMissing(char32_t code) const {
    if (reported_.insert(code).second) {
        ENGINE_LOG("bitmap font %s has no glyph for U+%04X", path_.c_str(), static_cast<unsigned>(code));
    }
}

}  // namespace engine
