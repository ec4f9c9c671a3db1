// The asset check: every file the game can ask for exists and parses, every frame and glyph it needs is
// there, frame sequences have no gaps, and the tables refer only to records and language keys that exist.
#include "check.h"

#include <cairo.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "cast.h"
#include "effects.h"
#include "fonts.h"
#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"
#include "game/data/table_check.h"
#include "icon.h"
#include "sound.h"
#include "tables.h"
#include "ui.h"

namespace assetgen {

namespace {

// Plain values of a property list dict: key -> text of a <string>, <integer>, <real>, "true"/"false".
using PlistDict = std::map<std::string, std::string>;

const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const char* key) {
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "key") == 0 && e->GetText() && std::strcmp(e->GetText(), key) == 0)
            return e->NextSiblingElement();
    }
    return nullptr;
}

PlistDict plainValues(const tinyxml2::XMLElement* dict) {
    PlistDict out;
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "key") != 0 || !e->GetText()) continue;
        const tinyxml2::XMLElement* v = e->NextSiblingElement();
        if (!v) break;
        std::string name = v->Name();
        if (name == "true" || name == "false")
            out[e->GetText()] = name;
        else if (name != "dict" && name != "array")
            out[e->GetText()] = v->GetText() ? v->GetText() : "";
    }
    return out;
}

bool parseRect(const std::string& s, int* x, int* y, int* w, int* h) {
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", x, y, w, h) == 4;
}

bool pngSize(const fs::path& p, int* w, int* h) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        *w = cairo_image_surface_get_width(s);
        *h = cairo_image_surface_get_height(s);
    }
    cairo_surface_destroy(s);
    return ok;
}

class Checker {
  public:
    Checker(const fs::path& assets, const Content& content, CheckReport& report)
        : assets_(assets), content_(content), r_(report) {}

    void problem(const std::string& s) { r_.problems.push_back(s); }

    bool file(const std::string& rel) {
        ++r_.filesChecked;
        if (!fs::exists(assets_ / rel)) {
            problem("missing file: " + rel);
            return false;
        }
        return true;
    }

    bool image(const std::string& rel) {
        if (!file(rel)) return false;
        int w, h;
        if (!pngSize(assets_ / rel, &w, &h)) {
            problem("not a readable PNG: " + rel);
            return false;
        }
        return true;
    }

    // Loads a sprite sheet once; returns its frame names (empty set when broken, after reporting).
    const std::set<std::string>& sheet(const std::string& plist) {
        auto it = sheets_.find(plist);
        if (it != sheets_.end()) return it->second;
        std::set<std::string>& names = sheets_[plist];
        if (!file(plist)) return names;
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile((assets_ / plist).c_str()) != tinyxml2::XML_SUCCESS) {
            problem("sprite sheet does not parse: " + plist);
            return names;
        }
        const tinyxml2::XMLElement* root = doc.RootElement();
        const tinyxml2::XMLElement* top = root ? root->FirstChildElement("dict") : nullptr;
        const tinyxml2::XMLElement* frames = top ? dictValue(top, "frames") : nullptr;
        const tinyxml2::XMLElement* meta = top ? dictValue(top, "metadata") : nullptr;
        if (!frames || !meta || std::strcmp(frames->Name(), "dict") || std::strcmp(meta->Name(), "dict")) {
            problem("sprite sheet lacks frames or metadata: " + plist);
            return names;
        }
        PlistDict md = plainValues(meta);
        std::string texture = md["textureFileName"];
        fs::path texPath = fs::path(plist).parent_path() / texture;
        int tw = 0, th = 0;
        if (texture.empty() || md["format"] != "2") {
            problem("sprite sheet metadata needs format 2 and a textureFileName: " + plist);
            return names;
        }
        if (!file(texPath.string()) || !pngSize(assets_ / texPath, &tw, &th)) {
            problem("sprite sheet texture unreadable: " + texPath.string());
            return names;
        }
        for (const tinyxml2::XMLElement* k = frames->FirstChildElement("key"); k;
             k = k->NextSiblingElement("key")) {
            const tinyxml2::XMLElement* d = k->NextSiblingElement();
            if (!k->GetText() || !d || std::strcmp(d->Name(), "dict")) {
                problem("malformed frame entry in " + plist);
                continue;
            }
            PlistDict f = plainValues(d);
            int x, y, w, h;
            if (!parseRect(f["frame"], &x, &y, &w, &h) || f["sourceSize"].empty() || f["offset"].empty()) {
                problem(std::string("frame without frame/offset/sourceSize: ") + k->GetText() + " in " +
                        plist);
                continue;
            }
            if (x < 0 || y < 0 || x + w > tw || y + h > th) {
                problem(std::string("frame outside its texture: ") + k->GetText() + " in " + plist);
                continue;
            }
            names.insert(k->GetText());
        }
        return names;
    }

    void frame(const std::string& plist, const std::string& name) {
        const std::set<std::string>& names = sheet(plist);
        if (fs::exists(assets_ / plist) && !names.count(name))
            problem("missing frame " + name + " in " + plist);
    }

    // The stem's frames _0000, _0001, ... exist without gaps, at least minFrames of them.
    void sequence(const std::string& plist, const std::string& stem, int minFrames) {
        const std::set<std::string>& names = sheet(plist);
        if (!fs::exists(assets_ / plist)) return;
        int count = 0;
        while (names.count(fmt("%s_%04d.png", stem.c_str(), count))) ++count;
        int highest = -1;
        std::string prefix = stem + "_";
        for (const std::string& n : names) {
            if (n.rfind(prefix, 0) != 0 || n.size() != prefix.size() + 8) continue;
            int idx = std::atoi(n.c_str() + prefix.size());
            highest = std::max(highest, idx);
        }
        if (count < minFrames)
            problem(fmt("sequence %s in %s has %d frames, needs %d", stem.c_str(), plist.c_str(), count,
                        minFrames));
        if (highest >= count && count > 0)
            problem(
                fmt("sequence %s in %s has a gap after frame %d", stem.c_str(), plist.c_str(), count - 1));
    }

    void font(const FontSpec& desc) {
        if (!file(desc.path)) return;
        FontFileInfo info;
        if (!readFontFile(assets_ / desc.path, &info)) {
            problem("bitmap font does not parse: " + desc.path);
            return;
        }
        // The game rejects a font any of whose pages is missing or smaller than the font says.
        for (const std::string& page : info.pages) {
            std::string pagePath = (fs::path(desc.path).parent_path() / page).string();
            int w = 0, h = 0;
            if (image(pagePath) && pngSize(assets_ / pagePath, &w, &h) &&
                (w < info.scaleW || h < info.scaleH))
                problem(fmt("font page %s is %dx%d, smaller than the %dx%d its font names", pagePath.c_str(),
                            w, h, info.scaleW, info.scaleH));
        }
        std::set<char32_t> have(info.chars.begin(), info.chars.end());
        std::string missing;
        int count = 0;
        for (char32_t cp : requiredCodepoints(desc, content_)) {
            if (have.count(cp)) continue;
            ++count;
            if (missing.size() < 120) {
                std::string u8;
                if (cp < 0x80)
                    u8 += static_cast<char>(cp);
                else if (cp < 0x800)
                    u8 += static_cast<char>(0xc0 | (cp >> 6)), u8 += static_cast<char>(0x80 | (cp & 0x3f));
                else
                    u8 += static_cast<char>(0xe0 | (cp >> 12)),
                        u8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3f)),
                        u8 += static_cast<char>(0x80 | (cp & 0x3f));
                missing += u8;
            }
        }
        if (count) problem(fmt("%s lacks %d glyphs: ", desc.path.c_str(), count) + missing);
    }

    void sound(const std::string& rel) {
        if (!file(rel)) return;
        bool ok = false;
        std::string bytes = readText(assets_ / rel, &ok);
        bool valid = false;
        if (fs::path(rel).extension() == ".wav") {
            valid = bytes.size() > 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
        } else {
            valid = bytes.size() > 4 && (bytes.compare(0, 3, "ID3") == 0 ||
                                         (static_cast<unsigned char>(bytes[0]) == 0xff &&
                                          (static_cast<unsigned char>(bytes[1]) & 0xe0) == 0xe0));
        }
        if (!valid) problem("not a playable sound file: " + rel);
    }

    void particle(const ParticleSpec& desc) {
        if (!file(desc.plist)) return;
        tinyxml2::XMLDocument doc;
        const tinyxml2::XMLElement* dict = nullptr;
        if (doc.LoadFile((assets_ / desc.plist).c_str()) == tinyxml2::XML_SUCCESS && doc.RootElement())
            dict = doc.RootElement()->FirstChildElement("dict");
        if (!dict) {
            problem("particle file does not parse: " + desc.plist);
            return;
        }
        PlistDict v = plainValues(dict);
        for (const char* key : {"maxParticles", "duration", "emitterType", "angle", "particleLifespan",
                                "startColorRed", "finishColorAlpha", "startParticleSize", "blendFuncSource",
                                "blendFuncDestination", "textureFileName"})
            if (!v.count(key)) problem(std::string("particle file lacks ") + key + ": " + desc.plist);
        if (v.count("textureFileName"))
            image((fs::path(desc.plist).parent_path() / v["textureFileName"]).string());
    }

  private:
    fs::path assets_;
    const Content& content_;
    CheckReport& r_;
    std::map<std::string, std::set<std::string>> sheets_;
};

// The tables and the language file: each could be read, and the game's checks of their values, fields,
// references and language keys find nothing.
void checkTables(const Content& c, CheckReport& r) {
    for (const char* file : assets::kTables) {
        auto error = c.tableErrors.find(file);
        if (error != c.tableErrors.end())
            r.problems.push_back(std::string("table ") + file + " cannot be loaded: " + error->second);
    }
    if (!c.languageLoaded)
        r.problems.push_back(std::string("language file ") + assets::kLanguageFile + " cannot be read");
    for (const TableProblem& p : checkTableReferences(c.tables, c.languageLoaded ? &c.language : nullptr))
        r.problems.push_back(p.text());
    for (const TableProblem& p : checkTableValues(c.tables)) r.problems.push_back(p.text());
}

}  // namespace

CheckReport checkAssets(const fs::path& assets, const fs::path& contentRoot) {
    CheckReport report;
    Content content = loadContent(contentRoot);
    checkTables(content, report);
    Cast cast = buildCast(content);
    Checker ck(assets, content, report);

    // The tables, language file and settings defaults the game reads from the assets folder.
    for (const char* file : assets::kTables)
        if (fs::exists(contentRoot / assets::kTablesFolder / file))
            ck.file(std::string(assets::kTablesFolder) + file);
    if (content.languageLoaded) ck.file(assets::kLanguageFile);
    if (fs::exists(contentRoot / "settings" / "defaults.json")) ck.file("settings/defaults.json");
    ck.file(assets::kDefaultFont);

    // Actor sheets: every animation of every model a soldier or warrior uses.
    std::set<int> soldierModels, warriorModels, generalModels;
    std::set<int> skillIds;
    for (SkillId skill : kAllSkillIds) skillIds.insert(tableId(skill));
    for (const auto& [key, rec] : content.table("Soldier.xml")) {
        soldierModels.insert(intOf(rec, "model"));
        if (intOf(rec, "skillId")) skillIds.insert(intOf(rec, "skillId"));
    }
    for (const auto& [key, rec] : content.table("Role.xml")) {
        warriorModels.insert(intOf(rec, "model"));
        skillIds.insert(intOf(rec, "skillId"));
    }
    for (const auto& [key, rec] : content.table("Scenes.xml"))
        for (int sid : intList(textOf(rec, "bossIds")))
            if (const DataRecord* s = content.table("Soldier.xml").find(std::to_string(sid)))
                generalModels.insert(intOf(*s, "model"));
    if (content.table("ModelConfig.xml").empty()) {  // no tables yet: the placeholder cast
        for (const ModelInfo& m : cast.models)
            (m.kind == ActorKind::Warrior ? warriorModels : soldierModels).insert(m.id);
        generalModels.insert(cast.generalModels.begin(), cast.generalModels.end());
    }
    auto modelSheets = [&](int model, const std::vector<std::string>& anims) {
        for (const std::string& anim : anims) {
            std::string stem = assets::modelStem(model, anim);
            int minimum = anim == "skill" ? 7 : 1;
            ck.sequence(assets::modelSheet(model, anim), stem, minimum);
        }
    };
    for (int m : soldierModels) modelSheets(m, soldierAnimations());
    for (int m : warriorModels) modelSheets(m, warriorAnimations());
    for (int k : skillIds) {
        ck.sequence(assets::modelSheet(k, assets::kSkillHitAnimation),
                    assets::modelStem(k, assets::kSkillHitAnimation), skillHitMinimumFrames(k));
    }

    // Battlefields: map and mini map.
    for (const BattlefieldInfo& b : cast.battlefields) {
        ck.image(assets::battlefieldMap(b.image));
        ck.image(assets::miniMap(b.id));
    }
    // Generals: colour and grey portraits.
    for (int m : generalModels) {
        ck.image(assets::bossAvatar(m, true));
        ck.image(assets::bossAvatar(m, false));
    }
    // Screens and effects.
    for (const UiSheet& s : uiSheets())
        for (const UiFrame& f : s.frames) ck.frame(s.plist, f.name);
    for (const SequenceUse& u : commonSequences()) ck.sequence(u.plist, u.stem, u.minFrames);
    std::set<std::string> castAvatars;  // checked above, by the tables' generals
    for (int m : cast.generalModels)
        castAvatars.insert({assets::bossAvatar(m, true), assets::bossAvatar(m, false)});
    for (const UiImage& img : uiImages(cast))
        if (!castAvatars.count(img.path)) ck.image(img.path);
    for (const FontSpec& f : fontSpecs()) ck.font(f);
    for (const std::string& s : soundFiles(std::vector<int>(skillIds.begin(), skillIds.end()))) ck.sound(s);
    for (const ParticleSpec& p : particleSpecs()) ck.particle(p);
    // The window's and the desktop's icon, and the Android launcher's in every density.
    auto icon = [&](const std::string& path, int size) {
        int w = 0, h = 0;
        if (ck.image(path) && pngSize(assets / path, &w, &h) && (w != size || h != size))
            ck.problem(fmt("icon of the wrong size: %s is %dx%d", path.c_str(), w, h));
    };
    for (int size : kIconSizes) icon(iconPath(size), size);
    for (const LauncherDensity& d : kLauncherDensities) icon(launcherIconPath(d), d.size);
    return report;
}

}  // namespace assetgen
