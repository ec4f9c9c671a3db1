// Procedural actors. A figure is a rig measured in units (100 units from the soles to the crown), facing
// right (+x), posed per frame by an animation function and drawn in ink-outlined flat colours. Soldiers
// differ by army colour and equipment, generals wear plumes, capes and back banners, warriors their signature
// colour.
#include "actors.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"
#include "sheet.h"

namespace assetgen {

namespace {

double easeInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
// Piecewise-linear keyframes over t in [0,1].
double keys(double t, std::initializer_list<std::pair<double, double>> k) {
    auto it = k.begin();
    if (t <= it->first) return it->second;
    for (auto prev = it++; it != k.end(); prev = it++) {
        if (t <= it->first) {
            double u = (t - prev->first) / std::max(1e-9, it->first - prev->first);
            return lerp(prev->second, it->second, easeInOut(u));
        }
    }
    return (k.end() - 1)->second;
}

enum class Weapon {
    Spear,
    Sword,
    Dao,
    Guandao,
    Axe,
    Halberd,
    Mace,
    Staff,
    Log,
    Boulder,
    Bomb,
    Torch,
    Bow,
    Crossbow,
    Chain,
    Fan,
    Flag,
    Drum,
    Horn
};
enum class Helmet { Cap, Round, Pointed, Plumed, Crown, Fur, Turban };
enum class Shield { None, Round, Rattan, Tower };

struct Look {
    Rgb tunic, trim, armor, skin = hex(0xe7b98a), hair = hex(0x231a14), helmet, plume, cape, shieldColor;
    Rgb signature;
    Helmet helmetType = Helmet::Cap;
    Weapon weapon = Weapon::Spear;
    bool twin = false;  // a second weapon in the far hand
    Shield shield = Shield::None;
    bool capeOn = false, banners = false, backFlag = false, armored = false;
    double bulk = 1.0;  // torso width factor
    double weaponScale = 1.0;
};

struct Pose {
    double hipX = 0, hipY = 0;  // hip offset from rest, units
    double lean = 0;            // torso tilt, degrees, positive forward
    double head = 0;            // extra head tilt
    double thighF = 8, shinF = -6, thighB = -6, shinB = -4;
    double armFU = 20, armFL = 30, armBU = -10, armBL = 20;
    double weapon = 170;  // absolute angle of the weapon, degrees from straight down, positive forward
    double rot = 0;       // whole-figure rotation around the feet, degrees (negative falls back)
    double shiftX = 0, shiftY = 0;
    double flash = 0;                              // red flash of a flinch
    double glow = 0;                               // signature aura behind the figure
    double trailFrom = 0, trailTo = 0, trail = 0;  // weapon swoosh between two angles
};

const Rgb kInk = hex(0x1e140e);

Rgb armyColor(int army) {
    static const uint32_t c[] = {0x8a6d3b, 0x3e5a73, 0x4f6b3a, 0x3a3434,
                                 0x7a2a22, 0x8f8a7a, 0x5b4a78, 0x2f6b66};
    return hex(c[army % 8]);
}

Rgb warriorColor(int id, int variant) {
    switch (id) {
        case 20001:
            return hex(0xc0281e);
        case 20002:
            return hex(0x2456b8);
        case 20003:
            return hex(0x7a3aa8);
        case 20005:
            return hex(0xe0b020);
        default: {
            static const uint32_t c[] = {0xc0281e, 0x2456b8, 0x7a3aa8, 0xe0b020, 0x2a9a5a, 0xd0601a};
            return hex(c[variant % 6]);
        }
    }
}

Rgb parseColour(const std::string& text, const Rgb& fallback) {
    if (text.size() == 7 && text[0] == '#') {
        char* endp = nullptr;
        unsigned long v = std::strtoul(text.c_str() + 1, &endp, 16);
        if (endp && *endp == '\0') return hex(static_cast<uint32_t>(v));
    }
    return fallback;
}

bool weaponByName(const std::string& name, Weapon* w, bool* twin, double* scale) {
    struct Entry {
        const char* name;
        Weapon weapon;
        bool twin;
        double scale;
    };
    static const Entry table[] = {
        {"spear", Weapon::Spear, false, 1.0},     {"glaive", Weapon::Guandao, false, 1.0},
        {"halberd", Weapon::Halberd, false, 1.0}, {"broadsword", Weapon::Dao, false, 1.25},
        {"saber", Weapon::Dao, false, 1.0},       {"scimitar", Weapon::Dao, false, 1.1},
        {"dagger", Weapon::Sword, false, 0.6},    {"sword", Weapon::Sword, false, 1.0},
        {"great_axe", Weapon::Axe, false, 1.3},   {"axe", Weapon::Axe, false, 1.0},
        {"twin_axe", Weapon::Axe, true, 0.8},     {"twin_saber", Weapon::Dao, true, 0.9},
        {"mace", Weapon::Mace, false, 1.0},       {"staff", Weapon::Staff, false, 1.0},
        {"log", Weapon::Log, false, 1.0},         {"boulder", Weapon::Boulder, false, 1.0},
        {"bomb", Weapon::Bomb, false, 1.0},       {"torch", Weapon::Torch, false, 1.0},
        {"bow", Weapon::Bow, false, 1.0},         {"crossbow", Weapon::Crossbow, false, 1.0},
        {"chain", Weapon::Chain, false, 1.0},     {"fan", Weapon::Fan, false, 1.0},
        {"flag", Weapon::Flag, false, 1.0},       {"banner", Weapon::Flag, false, 1.15},
        {"drum", Weapon::Drum, false, 1.0},       {"horn", Weapon::Horn, false, 1.0},
    };
    for (const Entry& e : table) {
        if (name == e.name) {
            *w = e.weapon;
            *twin = e.twin;
            *scale = e.scale;
            return true;
        }
    }
    return false;
}

Look lookFor(const ModelInfo& m) {
    Look l;
    Rgb army = armyColor(m.army);
    l.tunic = army;
    l.trim = shade(army, 1.45);
    l.armor = hex(0x6d6a62);
    l.helmet = hex(0x4a4640);
    l.plume = hex(0xb3261e);
    l.cape = shade(army, 0.7);
    l.shieldColor = shade(army, 0.85);
    l.signature = army;
    static const Weapon soldierWeapons[] = {Weapon::Spear, Weapon::Sword, Weapon::Halberd, Weapon::Axe,
                                            Weapon::Dao};
    static const Helmet soldierHelmets[] = {Helmet::Cap, Helmet::Round, Helmet::Pointed, Helmet::Round,
                                            Helmet::Cap};
    int v = m.variant;
    switch (m.kind) {
        case ActorKind::Soldier:
            l.weapon = soldierWeapons[v % 5];
            l.helmetType = soldierHelmets[(v + m.army) % 5];
            l.shield = (v % 5 == 1 || v % 5 == 3) ? Shield::Round : Shield::None;
            l.armored = v % 5 >= 2;
            l.bulk = 0.95 + 0.05 * (v % 3);
            break;
        case ActorKind::SkillSoldier:
            l.weapon = v % 2 ? Weapon::Dao : Weapon::Sword;
            l.helmetType = Helmet::Pointed;
            l.armored = true;
            break;
        case ActorKind::General: {
            static const Weapon gw[] = {Weapon::Guandao, Weapon::Halberd, Weapon::Axe, Weapon::Spear,
                                        Weapon::Dao};
            l.weapon = gw[(m.army + v) % 5];
            l.helmetType = Helmet::Plumed;
            l.capeOn = true;
            l.banners = true;
            l.armored = true;
            l.armor = hex(0x8a7a55);
            l.helmet = hex(0x9c7a2c);
            l.plume = hex(0xc8281e);
            l.cape = hex(0x8e1c16);
            l.bulk = 1.25;
            l.signature = hex(0xe8b030);
            break;
        }
        case ActorKind::Warrior: {
            Rgb sig = warriorColor(m.id, v);
            l.signature = sig;
            l.tunic = sig;
            l.trim = hex(0xe8c25a);
            l.armor = shade(sig, 0.55);
            l.helmet = hex(0xb08a30);
            l.helmetType = Helmet::Crown;
            l.plume = sig;
            l.cape = shade(sig, 0.75);
            l.capeOn = true;
            l.armored = true;
            l.bulk = 1.15;
            static const Weapon ww[] = {Weapon::Guandao, Weapon::Spear, Weapon::Sword, Weapon::Axe};
            l.weapon = ww[v % 4];
            break;
        }
    }
    // What the model table says wins over the defaults above.
    if (!m.colour.empty()) {
        l.tunic = parseColour(m.colour, l.tunic);
        if (m.kind == ActorKind::Warrior) {
            l.signature = l.tunic;
            l.armor = shade(l.tunic, 0.55);
            l.plume = l.tunic;
        }
        l.cape = shade(l.tunic, 0.72);
        l.shieldColor = shade(l.tunic, 0.85);
        if (m.kind == ActorKind::Soldier) l.signature = l.tunic;
    }
    if (!m.trim.empty()) l.trim = parseColour(m.trim, l.trim);
    if (m.kind == ActorKind::General) l.cape = hex(0x8e1c16);
    if (!m.weapon.empty()) {
        Weapon w;
        bool twin = false;
        double scale = 1;
        if (weaponByName(m.weapon, &w, &twin, &scale)) {
            l.weapon = w;
            l.twin = twin;
            l.weaponScale = scale;
        }
    }
    if (m.shield == "none")
        l.shield = Shield::None;
    else if (m.shield == "round")
        l.shield = Shield::Round;
    else if (m.shield == "rattan")
        l.shield = Shield::Rattan;
    else if (m.shield == "tower")
        l.shield = Shield::Tower;
    if (m.helmet == "crown")
        l.helmetType = Helmet::Crown;
    else if (m.helmet == "fur")
        l.helmetType = Helmet::Fur;
    else if (m.helmet == "iron")
        l.helmetType = Helmet::Round;
    else if (m.helmet == "plume")
        l.helmetType = Helmet::Plumed;
    else if (m.helmet == "turban")
        l.helmetType = Helmet::Turban;
    if (m.cape == 0)
        l.capeOn = false;
    else if (m.cape == 1)
        l.capeOn = true;
    if (m.kind == ActorKind::SkillSoldier) {
        l.backFlag = true;
        l.signature = hex(0x36c3ff);
    }
    // Tall figures on their canvases: shorter weapons keep wind-ups inside the frame.
    l.weaponScale *= m.kind == ActorKind::General ? 0.85 : 0.78;
    return l;
}

struct Vec {
    double x, y;
};
Vec dir(double deg) {
    return {std::sin(rad(deg)), std::cos(rad(deg))};
}  // 0 = down, +90 = forward
Vec add(Vec a, Vec d, double len) {
    return {a.x + d.x * len, a.y + d.y * len};
}

void limb(cairo_t* cr, Vec a, Vec b, double w, const Rgb& c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, w + 3.0);
    setColor(cr, kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, w);
    setColor(cr, c);
    cairo_stroke(cr);
}

void inkFill(cairo_t* cr, const Rgb& c, double line = 2.0) {
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

void drawWeapon(cairo_t* cr, Weapon w, Vec hand, double angle, const Look& look) {
    Vec d = dir(angle);
    Vec n = {-d.y, d.x};  // perpendicular
    double len = 0, grip = 0;
    switch (w) {
        case Weapon::Spear:
            len = 82, grip = 0.35;
            break;
        case Weapon::Halberd:
            len = 80, grip = 0.35;
            break;
        case Weapon::Guandao:
            len = 80, grip = 0.3;
            break;
        case Weapon::Sword:
            len = 36, grip = 0.12;
            break;
        case Weapon::Dao:
            len = 36, grip = 0.12;
            break;
        case Weapon::Axe:
            len = 48, grip = 0.2;
            break;
        case Weapon::Mace:
            len = 40, grip = 0.15;
            break;
        case Weapon::Staff:
            len = 78, grip = 0.4;
            break;
        case Weapon::Log:
            len = 60, grip = 0.3;
            break;
        case Weapon::Torch:
            len = 34, grip = 0.2;
            break;
        case Weapon::Flag:
            len = 86, grip = 0.25;
            break;
        case Weapon::Chain:
            len = 30, grip = 0.1;
            break;
        case Weapon::Fan:
            len = 24, grip = 0.1;
            break;
        case Weapon::Bow:
            len = 50, grip = 0.5;
            break;
        case Weapon::Crossbow:
            len = 34, grip = 0.4;
            break;
        case Weapon::Boulder:
        case Weapon::Bomb:
        case Weapon::Drum:
        case Weapon::Horn:
            len = 20, grip = 0;
            break;
    }
    len *= look.weaponScale;
    Vec butt = add(hand, d, -len * grip);
    Vec tip = add(hand, d, len * (1 - grip));
    Rgb wood = hex(0x6b4423), steel = hex(0xd8dde2), dark = hex(0x8a9096);
    double ws = look.weaponScale;
    auto blade = [&](std::initializer_list<std::pair<double, double>> pts) {  // (along, across) from the tip
        bool first = true;
        for (auto [a, b] : pts) {
            Vec p = {tip.x + d.x * a * ws + n.x * b * ws, tip.y + d.y * a * ws + n.y * b * ws};
            if (first)
                cairo_move_to(cr, p.x, p.y), first = false;
            else
                cairo_line_to(cr, p.x, p.y);
        }
        cairo_close_path(cr);
        cairo_pattern_t* g =
            cairo_pattern_create_linear(tip.x - n.x * 6, tip.y - n.y * 6, tip.x + n.x * 6, tip.y + n.y * 6);
        cairo_pattern_add_color_stop_rgb(g, 0, steel.r, steel.g, steel.b);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 1.6);
        setColor(cr, kInk);
        cairo_stroke(cr);
    };
    auto ball = [&](Vec c, double r, const Rgb& col) {
        cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
        inkFill(cr, col, 1.6);
    };
    switch (w) {
        case Weapon::Spear:
            limb(cr, butt, tip, 2.6, wood);
            blade({{-2, -3.2}, {12, 0}, {-2, 3.2}, {-4, 0}});
            ball(add(tip, d, -4), 3.2, hex(0xc8281e));  // tassel
            break;
        case Weapon::Halberd:
            limb(cr, butt, tip, 2.8, wood);
            blade({{-2, -2.5}, {12, 0}, {-2, 2.5}});
            blade({{-10, 0}, {-14, 12}, {-4, 14}, {-2, 0}});
            break;
        case Weapon::Guandao:
            limb(cr, butt, tip, 3.0, wood);
            blade({{-8, -2.5}, {4, -3.5}, {16, -1}, {22, 6}, {10, 9}, {-8, 5}});
            ball(add(tip, d, -9), 3.0, look.signature);
            break;
        case Weapon::Sword:
            limb(cr, butt, hand, 2.5, hex(0x3a2a1a));
            limb(cr, add(hand, n, -5), add(hand, n, 5), 2.2, hex(0xb08a30));  // guard
            tip = hand;
            blade(
                {{0, -2.2}, {len * 0.86 / ws, -1.6}, {len * 0.92 / ws, 0}, {len * 0.86 / ws, 1.6}, {0, 2.2}});
            break;
        case Weapon::Dao:
            limb(cr, butt, hand, 2.5, hex(0x3a2a1a));
            limb(cr, add(hand, n, -4.5), add(hand, n, 4.5), 2.2, hex(0xb08a30));
            tip = hand;
            blade({{0, -2.5}, {len * 0.8 / ws, -3.5}, {len * 0.9 / ws, 2}, {len * 0.5 / ws, 5.5}, {0, 3}});
            break;
        case Weapon::Axe:
            limb(cr, butt, tip, 3.2, wood);
            blade({{-14, 0}, {-16, 13}, {-6, 16}, {0, 11}, {0, 0}});
            blade({{-12, 0}, {-13, -6}, {-4, -7}, {-2, 0}});
            break;
        case Weapon::Mace:
            limb(cr, butt, tip, 3.0, wood);
            ball(tip, 6.5 * ws, hex(0x6a665e));
            for (int i = 0; i < 6; ++i) {
                Vec sp = add(tip, dir(angle + i * 60), 8 * ws);
                ball(sp, 1.6 * ws, hex(0x9a968c));
            }
            break;
        case Weapon::Staff:
            limb(cr, butt, tip, 3.0, hex(0x8a6238));
            limb(cr, add(tip, d, -4), tip, 3.6, hex(0xb08a30));
            limb(cr, butt, add(butt, d, 4), 3.6, hex(0xb08a30));
            break;
        case Weapon::Log:
            limb(cr, butt, tip, 11 * ws, hex(0x7a5030));
            limb(cr, add(butt, d, 8), add(tip, d, -8), 2, hex(0x5a3a1c));
            break;
        case Weapon::Torch:
            limb(cr, butt, tip, 3.2, wood);
            ball(tip, 4.5, hex(0x5a3a1c));
            cairo_move_to(cr, tip.x - 5, tip.y);
            cairo_curve_to(cr, tip.x - 6, tip.y - 10, tip.x, tip.y - 12, tip.x + 1, tip.y - 20);
            cairo_curve_to(cr, tip.x + 4, tip.y - 12, tip.x + 7, tip.y - 8, tip.x + 5, tip.y);
            cairo_close_path(cr);
            setColor(cr, hex(0xffa020, 0.95));
            cairo_fill(cr);
            ball(add(tip, {0, -1}, 4), 2.6, hex(0xfff0a0));
            break;
        case Weapon::Flag: {
            limb(cr, butt, tip, 2.6, wood);
            Vec top = add(tip, d, -2);
            Vec far = add(top, n, -26 * ws);
            Vec low = add(top, d, -24 * ws);
            cairo_move_to(cr, top.x, top.y);
            cairo_line_to(cr, far.x, far.y);
            cairo_line_to(cr, far.x - d.x * 20 * ws, far.y - d.y * 20 * ws);
            cairo_line_to(cr, low.x, low.y);
            cairo_close_path(cr);
            inkFill(cr, look.signature, 1.5);
            ball(add(top, {far.x - top.x, far.y - top.y}, 0.5), 3.5 * ws, look.trim);
            break;
        }
        case Weapon::Chain: {
            limb(cr, butt, tip, 3.0, wood);
            Vec prev = tip;
            for (int i = 1; i <= 5; ++i) {
                Vec link = add(tip, dir(angle + 25 * i), 4.5 * i);
                limb(cr, prev, link, 1.4, hex(0x8a9096));
                prev = link;
            }
            ball(prev, 5.5, hex(0x5a5650));
            break;
        }
        case Weapon::Fan: {
            for (int i = -3; i <= 3; ++i)
                limb(cr, hand, add(hand, dir(angle + i * 14), 22), 1.2, hex(0x5a3a1c));
            cairo_move_to(cr, hand.x, hand.y);
            for (int i = -3; i <= 3; ++i) {
                Vec e = add(hand, dir(angle + i * 14), 24);
                cairo_line_to(cr, e.x, e.y);
            }
            cairo_close_path(cr);
            Rgb paper = hex(0xf1e2bd, 0.95);
            inkFill(cr, paper, 1.4);
            break;
        }
        case Weapon::Bow: {
            Vec a = add(hand, d, len * 0.5), b = add(hand, d, -len * 0.5);
            Vec bulge = add(hand, n, 12);
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, bulge.x + d.x * 20, bulge.y + d.y * 20, bulge.x - d.x * 20, bulge.y - d.y * 20,
                           b.x, b.y);
            cairo_set_line_width(cr, 5);
            setColor(cr, kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColor(cr, hex(0x7a4a20));
            cairo_stroke(cr);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_set_line_width(cr, 0.9);
            setColor(cr, hex(0xeeeeee));
            cairo_stroke(cr);
            break;
        }
        case Weapon::Crossbow: {
            limb(cr, butt, tip, 4.0, wood);
            Vec a = add(tip, n, 13), b = add(tip, n, -13);
            limb(cr, a, b, 2.4, hex(0x5a3a1c));
            limb(cr, a, add(hand, d, 2), 0.8, hex(0xeeeeee));
            limb(cr, b, add(hand, d, 2), 0.8, hex(0xeeeeee));
            break;
        }
        case Weapon::Boulder:
            cairo_move_to(cr, hand.x - 12, hand.y + 2);
            cairo_curve_to(cr, hand.x - 14, hand.y - 14, hand.x + 2, hand.y - 20, hand.x + 12, hand.y - 10);
            cairo_curve_to(cr, hand.x + 16, hand.y - 2, hand.x + 8, hand.y + 6, hand.x - 12, hand.y + 2);
            inkFill(cr, hex(0x8a847a), 1.8);
            break;
        case Weapon::Bomb:
            ball(add(hand, d, 6), 7, hex(0x2a2a2e));
            limb(cr, add(hand, d, 12), add(hand, d, 17), 1.5, hex(0xa07040));
            ball(add(hand, d, 18), 2.2, hex(0xffc040));
            break;
        case Weapon::Drum: {
            limb(cr, hand, add(hand, d, 18), 2.0, wood);
            ball(add(hand, d, 18), 2.5, hex(0xc8281e));
            break;
        }
        case Weapon::Horn: {
            Vec a = hand, b = add(hand, dir(angle + 40), 20);
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, a.x + 4, a.y - 10, b.x - 4, b.y + 4, b.x, b.y);
            cairo_set_line_width(cr, 7);
            setColor(cr, kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 5);
            setColor(cr, hex(0xe8d8b0));
            cairo_stroke(cr);
            break;
        }
    }
}

void drawHelmet(cairo_t* cr, const Look& l, Vec head, double r) {
    switch (l.helmetType) {
        case Helmet::Cap:
            cairo_arc(cr, head.x, head.y - r * 0.15, r * 1.05, kPi, 2 * kPi);
            cairo_close_path(cr);
            inkFill(cr, shade(l.tunic, 0.8));
            break;
        case Helmet::Round:
            cairo_arc(cr, head.x, head.y - r * 0.1, r * 1.12, kPi * 0.95, kPi * 2.05);
            cairo_close_path(cr);
            inkFill(cr, l.helmet);
            cairo_arc(cr, head.x, head.y - r * 1.25, r * 0.25, 0, 2 * kPi);
            inkFill(cr, l.helmet);
            break;
        case Helmet::Pointed:
            cairo_move_to(cr, head.x - r * 1.15, head.y - r * 0.05);
            cairo_curve_to(cr, head.x - r, head.y - r * 1.3, head.x + r * 0.2, head.y - r * 1.6,
                           head.x + r * 0.1, head.y - r * 2.1);
            cairo_curve_to(cr, head.x + r * 0.6, head.y - r * 1.4, head.x + r * 1.1, head.y - r,
                           head.x + r * 1.15, head.y - r * 0.05);
            cairo_close_path(cr);
            inkFill(cr, l.helmet);
            if (l.backFlag) {
                cairo_arc(cr, head.x + r * 0.1, head.y - r * 2.1, r * 0.3, 0, 2 * kPi);
                inkFill(cr, l.plume);
            }
            break;
        case Helmet::Fur:
            cairo_move_to(cr, head.x - r * 1.2, head.y - r * 0.1);
            cairo_curve_to(cr, head.x - r * 1.4, head.y - r * 1.6, head.x + r * 1.4, head.y - r * 1.6,
                           head.x + r * 1.2, head.y - r * 0.1);
            cairo_close_path(cr);
            inkFill(cr, hex(0x6a4a2c));
            for (int i = -2; i <= 2; ++i) {
                cairo_move_to(cr, head.x + i * r * 0.4, head.y - r * 0.3);
                cairo_line_to(cr, head.x + i * r * 0.45, head.y - r * 1.0);
                cairo_set_line_width(cr, 1.0);
                setColor(cr, hex(0x3a2614));
                cairo_stroke(cr);
            }
            cairo_rectangle(cr, head.x - r * 1.25, head.y - r * 0.35, r * 2.5, r * 0.4);
            inkFill(cr, hex(0xd8c8a8), 1.2);
            break;
        case Helmet::Turban:
            cairo_save(cr);
            cairo_translate(cr, head.x, head.y - r * 0.55);
            cairo_scale(cr, r * 1.2, r * 0.75);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            inkFill(cr, l.trim);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, head.x - r * 1.0, head.y - r * (0.2 + 0.35 * i));
                cairo_curve_to(cr, head.x - r * 0.3, head.y - r * (0.7 + 0.35 * i), head.x + r * 0.5,
                               head.y - r * (0.5 + 0.35 * i), head.x + r * 1.1,
                               head.y - r * (0.1 + 0.35 * i));
                cairo_set_line_width(cr, 1.0);
                setColor(cr, shade(l.trim, 0.6));
                cairo_stroke(cr);
            }
            // tail of the cloth behind
            cairo_move_to(cr, head.x - r * 1.0, head.y - r * 0.4);
            cairo_curve_to(cr, head.x - r * 1.8, head.y - r * 0.2, head.x - r * 2.0, head.y + r * 0.6,
                           head.x - r * 1.6, head.y + r * 1.1);
            cairo_set_line_width(cr, 3);
            setColor(cr, l.trim);
            cairo_stroke(cr);
            break;
        case Helmet::Plumed:
        case Helmet::Crown: {
            // plume first so the helmet covers its root
            cairo_move_to(cr, head.x, head.y - r * 1.1);
            cairo_curve_to(cr, head.x - r * 0.8, head.y - r * 2.6, head.x - r * 2.4, head.y - r * 2.6,
                           head.x - r * 3.0, head.y - r * 1.6);
            cairo_curve_to(cr, head.x - r * 2.2, head.y - r * 1.9, head.x - r * 1.0, head.y - r * 1.8,
                           head.x + r * 0.3, head.y - r * 1.0);
            cairo_close_path(cr);
            inkFill(cr, l.plume, 1.6);
            cairo_arc(cr, head.x, head.y - r * 0.1, r * 1.15, kPi * 0.92, kPi * 2.08);
            cairo_close_path(cr);
            inkFill(cr, l.helmet);
            // brim and crest
            cairo_rectangle(cr, head.x - r * 1.2, head.y - r * 0.2, r * 2.4, r * 0.35);
            inkFill(cr, shade(l.helmet, 0.8), 1.4);
            if (l.helmetType == Helmet::Crown) {
                cairo_move_to(cr, head.x - r * 0.5, head.y - r * 1.0);
                cairo_line_to(cr, head.x, head.y - r * 1.9);
                cairo_line_to(cr, head.x + r * 0.5, head.y - r * 1.0);
                cairo_close_path(cr);
                inkFill(cr, hex(0xf0d070), 1.4);
            }
            break;
        }
    }
}

void drawBackFlag(cairo_t* cr, Vec base, double h, double wave, const Rgb& c, double scale) {
    Vec top = {base.x - 4 * scale, base.y - h};
    limb(cr, base, top, 1.8, hex(0x5a3a1c));
    double fw = h * 0.45;
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, top.x - fw * 0.4, top.y + 2 + wave, top.x - fw * 0.7, top.y - 2 - wave, top.x - fw,
                   top.y + 1);
    cairo_line_to(cr, top.x - fw + 2, top.y + h * 0.5);
    cairo_curve_to(cr, top.x - fw * 0.6, top.y + h * 0.45 - wave, top.x - fw * 0.3, top.y + h * 0.55 + wave,
                   top.x, top.y + h * 0.5);
    cairo_close_path(cr);
    inkFill(cr, c, 1.5);
}

// Draws the figure with its feet at the origin, 100 units tall, in unit coordinates.
void drawFigure(cairo_t* cr, const Look& l, const Pose& p) {
    cairo_save(cr);
    cairo_translate(cr, p.shiftX, p.shiftY);
    cairo_rotate(cr, rad(p.rot));

    Vec hip = {p.hipX, -48 + p.hipY};
    double tl = 25, sl = 24;
    Vec torsoDir = dir(180 - p.lean);  // up, tilted forward by lean
    Vec shoulder = add(hip, torsoDir, 31);
    Vec neck = add(hip, torsoDir, 35);
    Vec headC = add(neck, dir(180 - p.lean - p.head), 9);
    double headR = 9.0;
    double tw = 11 * l.bulk;

    auto legPoints = [&](double thigh, double shin, Vec& knee, Vec& foot) {
        knee = add(hip, dir(thigh), tl);
        foot = add(knee, dir(thigh + shin), sl);
    };
    Vec kneeF, footF, kneeB, footB;
    legPoints(p.thighF, p.shinF, kneeF, footF);
    legPoints(p.thighB, p.shinB, kneeB, footB);
    Vec elbowF = add(shoulder, dir(p.armFU - p.lean * 0.3), 16);
    Vec handF = add(elbowF, dir(p.armFU + p.armFL - p.lean * 0.3), 15);
    Vec shoulderB = add(shoulder, {-1, 0}, 3);
    Vec elbowB = add(shoulderB, dir(p.armBU), 16);
    Vec handB = add(elbowB, dir(p.armBU + p.armBL), 15);

    // aura
    if (p.glow > 0) {
        cairo_pattern_t* g = cairo_pattern_create_radial(hip.x, hip.y - 10, 5, hip.x, hip.y - 10, 70);
        const Rgb& s = l.signature;
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.8 * p.glow);
        cairo_pattern_add_color_stop_rgba(g, 0.35, s.r, s.g, s.b, 0.55 * p.glow);
        cairo_pattern_add_color_stop_rgba(g, 1, s.r, s.g, s.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, hip.x, hip.y - 10, 70, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // banners on the back
    if (l.banners) {
        Vec back = add(shoulder, {-1, 0}, 6);
        drawBackFlag(cr, back, 46, std::sin(p.lean * 0.1 + p.hipY) * 2, hex(0xc8281e), 1);
        drawBackFlag(cr, add(back, {-1, 0}, 5), 40, std::cos(p.lean * 0.1) * 2, hex(0xe8b030), 1);
    }
    if (l.backFlag) {
        Vec back = add(shoulder, {-1, 0}, 5);
        drawBackFlag(cr, back, 38, p.hipY, l.signature, 1);
    }
    // cape
    if (l.capeOn) {
        Vec c0 = add(shoulder, {-1, 0}, 4);
        double sway = p.lean * 0.4 + p.hipX * 0.5;
        cairo_move_to(cr, c0.x + 4, c0.y - 2);
        cairo_curve_to(cr, c0.x - 12 - sway, c0.y + 10, c0.x - 20 - sway, c0.y + 30, c0.x - 24 - sway * 1.5,
                       hip.y + 14);
        cairo_line_to(cr, hip.x - 6, hip.y + 8);
        cairo_curve_to(cr, hip.x - 4, hip.y - 10, c0.x + 2, c0.y + 10, c0.x + 4, c0.y - 2);
        cairo_close_path(cr);
        inkFill(cr, l.cape);
    }
    Rgb backShade = shade(l.tunic, 0.7);
    // back arm and leg
    limb(cr, shoulderB, elbowB, 6.5, shade(l.skin, 0.8));
    limb(cr, elbowB, handB, 5.5, shade(l.skin, 0.8));
    limb(cr, hip, kneeB, 8.5, backShade);
    limb(cr, kneeB, footB, 7.0, shade(hex(0x3a2e22), 0.8));
    limb(cr, footB, add(footB, dir(90), 5), 5.0, kInk);

    // torso
    {
        Vec perp = {-torsoDir.y, torsoDir.x};
        Vec a = add(hip, perp, tw), b = add(hip, perp, -tw);
        Vec c = add(shoulder, perp, -tw * 1.05), d = add(shoulder, perp, tw * 1.05);
        cairo_move_to(cr, a.x, a.y + 4);
        cairo_line_to(cr, b.x, b.y + 4);
        cairo_line_to(cr, c.x, c.y);
        cairo_curve_to(cr, c.x, c.y - 4, d.x, d.y - 4, d.x, d.y);
        cairo_close_path(cr);
        inkFill(cr, l.tunic);
        if (l.armored) {
            // lamellar plates
            for (int row = 0; row < 3; ++row) {
                Vec r0 = add(hip, torsoDir, 8 + row * 7);
                Vec e0 = add(r0, perp, tw * 0.9), e1 = add(r0, perp, -tw * 0.9);
                cairo_move_to(cr, e0.x, e0.y);
                cairo_line_to(cr, e1.x, e1.y);
                cairo_set_line_width(cr, 5.2);
                setColor(cr, l.armor);
                cairo_stroke(cr);
                cairo_move_to(cr, e0.x, e0.y + 2.6);
                cairo_line_to(cr, e1.x, e1.y + 2.6);
                cairo_set_line_width(cr, 1.0);
                setColor(cr, shade(l.armor, 0.55));
                cairo_stroke(cr);
            }
            // shoulder guard
            cairo_arc(cr, shoulder.x + 2, shoulder.y + 2, 6.5, 0, 2 * kPi);
            inkFill(cr, shade(l.armor, 1.2), 1.5);
        }
        // belt and sash
        Vec b0 = add(hip, torsoDir, 4);
        Vec e0 = add(b0, perp, tw), e1 = add(b0, perp, -tw);
        cairo_move_to(cr, e0.x, e0.y);
        cairo_line_to(cr, e1.x, e1.y);
        cairo_set_line_width(cr, 4);
        setColor(cr, l.trim);
        cairo_stroke(cr);
        // skirt
        cairo_move_to(cr, a.x, a.y + 2);
        cairo_line_to(cr, a.x + 3, a.y + 14);
        cairo_line_to(cr, b.x - 3, b.y + 14);
        cairo_line_to(cr, b.x, b.y + 2);
        cairo_close_path(cr);
        inkFill(cr, shade(l.tunic, 0.85), 1.6);
    }
    // front leg
    limb(cr, hip, kneeF, 8.5, shade(l.tunic, 0.9));
    limb(cr, kneeF, footF, 7.0, hex(0x3a2e22));
    limb(cr, footF, add(footF, dir(90), 5.5), 5.0, kInk);

    // head
    limb(cr, neck, add(neck, torsoDir, 2), 6, l.skin);
    cairo_arc(cr, headC.x, headC.y, headR, 0, 2 * kPi);
    inkFill(cr, l.skin);
    // beard for generals and warriors, eye and brow for all
    if (l.helmetType == Helmet::Plumed || l.helmetType == Helmet::Crown) {
        cairo_move_to(cr, headC.x + 2, headC.y + 3);
        cairo_curve_to(cr, headC.x + 8, headC.y + 6, headC.x + 6, headC.y + 14, headC.x + 1, headC.y + 16);
        cairo_curve_to(cr, headC.x - 1, headC.y + 10, headC.x - 2, headC.y + 8, headC.x + 2, headC.y + 3);
        inkFill(cr, l.hair, 1.0);
    }
    cairo_arc(cr, headC.x + 5, headC.y - 1, 1.3, 0, 2 * kPi);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, headC.x + 2.5, headC.y - 4);
    cairo_line_to(cr, headC.x + 7.5, headC.y - 3);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    drawHelmet(cr, l, headC, headR);

    // shield on the far arm, held before the body
    if (l.twin) drawWeapon(cr, l.weapon, handB, p.weapon - 30, l);
    if (l.weapon == Weapon::Drum) {  // war drum carried on the far arm
        Vec c = add(handB, dir(90), 4);
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, 0.7, 1.0);
        cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
        cairo_restore(cr);
        inkFill(cr, hex(0x9e2b25), 2.0);
        cairo_arc(cr, c.x + 2, c.y, 7, 0, 2 * kPi);
        inkFill(cr, hex(0xe8d8b0), 1.2);
    }
    if (l.shield != Shield::None) {
        Vec c = add(handB, dir(90), 3);
        if (l.shield == Shield::Tower) {
            roundedRect(cr, c.x - 6, c.y - 22, 13, 40, 3);
            inkFill(cr, l.shieldColor, 2.0);
            roundedRect(cr, c.x - 3.5, c.y - 19, 8, 34, 2);
            cairo_set_line_width(cr, 1.6);
            setColor(cr, l.trim);
            cairo_stroke(cr);
            cairo_arc(cr, c.x + 0.5, c.y - 2, 2.5, 0, 2 * kPi);
            inkFill(cr, hex(0xb08a30), 1);
        } else {
            bool rattan = l.shield == Shield::Rattan;
            cairo_save(cr);
            cairo_translate(cr, c.x, c.y);
            cairo_scale(cr, 0.55, 1.0);
            cairo_arc(cr, 0, 0, 15, 0, 2 * kPi);
            cairo_restore(cr);
            inkFill(cr, rattan ? hex(0xc8a060) : l.shieldColor, 2.0);
            for (int ring = rattan ? 3 : 1; ring > 0; --ring) {
                cairo_save(cr);
                cairo_translate(cr, c.x, c.y);
                cairo_scale(cr, 0.55, 1.0);
                cairo_arc(cr, 0, 0, rattan ? ring * 4.0 : 10, 0, 2 * kPi);
                cairo_restore(cr);
                cairo_set_line_width(cr, rattan ? 1.0 : 2.0);
                setColor(cr, rattan ? hex(0x7a5a30) : l.trim);
                cairo_stroke(cr);
            }
            cairo_arc(cr, c.x, c.y, 2.5, 0, 2 * kPi);
            inkFill(cr, hex(0xb08a30), 1);
        }
    }

    // weapon swoosh
    if (p.trail > 0) {
        double r0 = 30, r1 = 70;
        double a0 = std::min(p.trailFrom, p.trailTo), a1 = std::max(p.trailFrom, p.trailTo);
        cairo_new_path(cr);
        for (int i = 0; i <= 16; ++i) {
            Vec v = add(shoulder, dir(lerp(a0, a1, i / 16.0)), r1);
            if (i == 0)
                cairo_move_to(cr, v.x, v.y);
            else
                cairo_line_to(cr, v.x, v.y);
        }
        for (int i = 16; i >= 0; --i) {
            Vec v = add(shoulder, dir(lerp(a0, a1, i / 16.0)), r0 + 25 * std::sin(kPi * i / 16.0) * 0.3);
            cairo_line_to(cr, v.x, v.y);
        }
        cairo_close_path(cr);
        const Rgb& s = l.signature;
        cairo_pattern_t* g =
            cairo_pattern_create_radial(shoulder.x, shoulder.y, r0, shoulder.x, shoulder.y, r1);
        cairo_pattern_add_color_stop_rgba(g, 0, s.r, s.g, s.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.7, s.r, s.g, s.b, 0.5 * p.trail);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.9 * p.trail);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // front arm with weapon
    limb(cr, shoulder, elbowF, 7.0, l.armored ? shade(l.armor, 1.1) : l.tunic);
    drawWeapon(cr, l.weapon, handF, p.weapon, l);
    limb(cr, elbowF, handF, 6.0, l.skin);
    cairo_arc(cr, handF.x, handF.y, 3.6, 0, 2 * kPi);
    inkFill(cr, l.skin, 1.4);
    cairo_restore(cr);
}

// Poses per animation; t runs over [0, 1) for loops and [0, 1] for one-shots.
Pose poseFor(const ModelInfo& m, const Look& l, const std::string& anim, double t, bool loop) {
    Pose p;
    bool polearm = l.weapon == Weapon::Spear || l.weapon == Weapon::Halberd || l.weapon == Weapon::Guandao ||
                   l.weapon == Weapon::Staff || l.weapon == Weapon::Flag;
    bool thruster = l.weapon == Weapon::Spear || l.weapon == Weapon::Staff || l.weapon == Weapon::Bow ||
                    l.weapon == Weapon::Crossbow || l.weapon == Weapon::Torch;
    double restWeapon = polearm ? 172 : 150;
    p.weapon = restWeapon;
    (void)m;
    (void)loop;
    if (anim == "stand") {
        double b = std::sin(2 * kPi * t);
        p.hipY = 0.8 * b;
        p.armFU = 22 + 3 * b;
        p.armFL = 35;
        p.armBU = -12 - 2 * b;
        p.head = 2 * b;
        p.weapon = restWeapon + 2 * b;
        p.shinF = -6 + 2 * b;
        p.shinB = -4 - 2 * b;
        p.glow = m.kind == ActorKind::Warrior ? 0.15 + 0.1 * b : 0;
    } else if (anim == "walk" || anim == "run") {
        bool run = anim == "run";
        double ph = 2 * kPi * t, amp = run ? 38 : 26;
        p.thighF = amp * std::sin(ph);
        p.thighB = -amp * std::sin(ph);
        p.shinF = -(8 + (run ? 45 : 28) * std::max(0.0, std::sin(ph + 1.6)));
        p.shinB = -(8 + (run ? 45 : 28) * std::max(0.0, std::sin(ph + 1.6 + kPi)));
        p.hipY = -(run ? 3.5 : 2.0) * std::abs(std::cos(ph));
        p.lean = run ? 14 : 4;
        p.armBU = -(run ? 40 : 24) * std::sin(ph);
        p.armBL = 30;
        p.armFU = (run ? 45 : 28) + 8 * std::sin(ph);
        p.armFL = run ? 50 : 40;
        p.weapon = polearm ? (run ? 120 : 160) : (run ? 115 : 140);
    } else if (anim == "attack" || anim.rfind("attack_", 0) == 0) {
        int kind = anim == "attack" ? (thruster ? 3 : 2) : anim.back() - '0';
        if (anim == "attack_effect") kind = 1;
        switch (kind) {
            case 1:  // horizontal sweep
                p.armFU = keys(t, {{0, 22}, {0.4, -40}, {0.55, 95}, {0.75, 110}, {1, 22}});
                p.armFL = keys(t, {{0, 35}, {0.4, 10}, {0.55, 5}, {1, 35}});
                p.weapon = keys(t, {{0, restWeapon}, {0.4, 230}, {0.55, 95}, {0.75, 60}, {1, restWeapon}});
                p.lean = keys(t, {{0, 0}, {0.4, -10}, {0.55, 16}, {1, 0}});
                p.thighF = keys(t, {{0, 8}, {0.5, 30}, {1, 8}});
                p.shinF = keys(t, {{0, -6}, {0.5, -25}, {1, -6}});
                p.trailFrom = 230, p.trailTo = 80;
                p.trail = keys(t, {{0.42, 0}, {0.55, 1}, {0.8, 0}});
                break;
            case 2:  // overhead chop
                p.armFU = keys(t, {{0, 22}, {0.45, 175}, {0.6, 70}, {0.8, 60}, {1, 22}});
                p.armFL = keys(t, {{0, 35}, {0.45, 20}, {0.6, 10}, {1, 35}});
                p.weapon = keys(t, {{0, restWeapon}, {0.45, 200}, {0.6, 70}, {0.8, 50}, {1, restWeapon}});
                p.lean = keys(t, {{0, 0}, {0.45, -12}, {0.6, 20}, {1, 0}});
                p.hipY = keys(t, {{0, 0}, {0.6, 4}, {1, 0}});
                p.thighF = keys(t, {{0, 8}, {0.6, 35}, {1, 8}});
                p.shinF = keys(t, {{0, -6}, {0.6, -30}, {1, -6}});
                p.thighB = keys(t, {{0, -6}, {0.6, -25}, {1, -6}});
                p.trailFrom = 200, p.trailTo = 60;
                p.trail = keys(t, {{0.47, 0}, {0.6, 1}, {0.85, 0}});
                break;
            case 3:  // thrust
                p.armFU = keys(t, {{0, 22}, {0.4, 40}, {0.55, 88}, {0.75, 88}, {1, 22}});
                p.armFL = keys(t, {{0, 35}, {0.4, 70}, {0.55, 2}, {0.75, 2}, {1, 35}});
                p.weapon = keys(t, {{0, restWeapon}, {0.4, 95}, {0.55, 90}, {0.75, 90}, {1, restWeapon}});
                p.hipX = keys(t, {{0, 0}, {0.4, -5}, {0.55, 10}, {0.75, 10}, {1, 0}});
                p.lean = keys(t, {{0, 0}, {0.4, -6}, {0.55, 18}, {1, 0}});
                p.thighF = keys(t, {{0, 8}, {0.55, 40}, {1, 8}});
                p.thighB = keys(t, {{0, -6}, {0.55, -30}, {1, -6}});
                p.trailFrom = 85, p.trailTo = 95;
                p.trail = keys(t, {{0.45, 0}, {0.55, 1}, {0.75, 0}});
                break;
            case 4:  // rising uppercut with a hop
                p.armFU = keys(t, {{0, 22}, {0.35, -20}, {0.55, 170}, {0.75, 150}, {1, 22}});
                p.armFL = keys(t, {{0, 35}, {0.35, 20}, {0.55, 10}, {1, 35}});
                p.weapon = keys(t, {{0, restWeapon}, {0.35, 20}, {0.55, 190}, {0.75, 200}, {1, restWeapon}});
                p.hipY = keys(t, {{0, 0}, {0.35, 5}, {0.55, -10}, {0.75, -6}, {1, 0}});
                p.lean = keys(t, {{0, 0}, {0.35, 18}, {0.55, -10}, {1, 0}});
                p.thighF = keys(t, {{0, 8}, {0.35, 30}, {0.55, 10}, {1, 8}});
                p.shinF = keys(t, {{0, -6}, {0.35, -40}, {0.55, -10}, {1, -6}});
                p.trailFrom = 20, p.trailTo = 190;
                p.trail = keys(t, {{0.4, 0}, {0.55, 1}, {0.8, 0}});
                break;
            default:  // 5: leaping smash
                p.armFU = keys(t, {{0, 22}, {0.4, 185}, {0.55, 80}, {0.8, 70}, {1, 22}});
                p.armFL = keys(t, {{0, 35}, {0.4, 10}, {0.55, 5}, {1, 35}});
                p.weapon = keys(t, {{0, restWeapon}, {0.4, 210}, {0.55, 45}, {0.8, 40}, {1, restWeapon}});
                p.hipY = keys(t, {{0, 0}, {0.2, 6}, {0.4, -22}, {0.55, 8}, {0.8, 6}, {1, 0}});
                p.hipX = keys(t, {{0, 0}, {0.55, 10}, {1, 0}});
                p.lean = keys(t, {{0, 0}, {0.4, -10}, {0.55, 28}, {1, 0}});
                p.thighF = keys(t, {{0, 8}, {0.4, 50}, {0.55, 55}, {1, 8}});
                p.shinF = keys(t, {{0, -6}, {0.4, -70}, {0.55, -60}, {1, -6}});
                p.thighB = keys(t, {{0, -6}, {0.4, 20}, {0.55, -35}, {1, -6}});
                p.shinB = keys(t, {{0, -4}, {0.4, -80}, {0.55, -30}, {1, -4}});
                p.trailFrom = 210, p.trailTo = 45;
                p.trail = keys(t, {{0.42, 0}, {0.55, 1}, {0.8, 0}});
                p.glow = keys(t, {{0.4, 0}, {0.55, 0.6}, {0.9, 0}});
                break;
        }
        if (m.kind != ActorKind::Warrior && kind != 5) p.trail *= 0.6;
    } else if (anim == "hurt") {
        double k = std::sin(kPi * std::min(1.0, t * 1.3));
        p.lean = -16 * k;
        p.hipX = -5 * k;
        p.head = -18 * k;
        p.armFU = 22 + 30 * k;
        p.armBU = -12 - 40 * k;
        p.armBL = 60 * k;
        p.thighF = 8 + 10 * k;
        p.thighB = -6 - 12 * k;
        p.flash = clamp01(1.0 - t * 1.2);
    } else if (anim == "die") {
        double e = easeOut(clamp01(t * 1.15));
        p.rot = -86 * e;
        p.shiftX = 58 * e;
        p.shiftY = -2 * std::sin(kPi * e);
        p.lean = -10 * e;
        p.head = -20 * e;
        p.armFU = lerp(22, 150, e);
        p.armFL = lerp(35, 10, e);
        p.armBU = lerp(-12, -120, e);
        p.weapon = lerp(restWeapon, 260, e);
        p.thighF = lerp(8, 20, e);
        p.shinF = lerp(-6, -20, e);
        p.thighB = lerp(-6, 10, e);
        p.flash = t < 0.2 ? 0.8 : 0.0;
    } else if (anim == "skill") {
        p.armFU = keys(t, {{0, 22}, {0.5, 180}, {0.75, 75}, {1, 60}});
        p.armFL = keys(t, {{0, 35}, {0.5, 0}, {0.75, 5}, {1, 10}});
        p.weapon = keys(t, {{0, restWeapon}, {0.5, 180}, {0.75, 60}, {1, 50}});
        p.armBU = keys(t, {{0, -12}, {0.5, 160}, {0.75, -30}, {1, -20}});
        p.hipY = keys(t, {{0, 0}, {0.5, -14}, {0.75, 6}, {1, 4}});
        p.lean = keys(t, {{0, 0}, {0.5, -8}, {0.75, 22}, {1, 18}});
        p.thighF = keys(t, {{0, 8}, {0.5, 20}, {0.75, 40}, {1, 38}});
        p.shinF = keys(t, {{0, -6}, {0.5, -50}, {0.75, -40}, {1, -40}});
        p.thighB = keys(t, {{0, -6}, {0.75, -30}, {1, -30}});
        p.glow = keys(t, {{0, 0.2}, {0.5, 1.0}, {0.75, 1.0}, {1, 0.5}});
        p.trailFrom = 180, p.trailTo = 60;
        p.trail = keys(t, {{0.55, 0}, {0.75, 1}, {1, 0.3}});
    }
    if (l.weapon == Weapon::Bow) p.weapon = 178;
    if (l.weapon == Weapon::Bow || l.weapon == Weapon::Crossbow) p.trail = 0;
    return p;
}

// Pixel geometry of the figure inside a frame: the unit scale and where the feet stand.
struct Placement {
    double scale, feetX, feetY;
};

Placement placementFor(const ModelInfo& m) {
    double W = m.frameW, H = m.frameH;
    // Feet stand on the anchor; the figure fills a little over half the frame height so that raised weapons
    // and the fall stay inside the frame.
    double defaultBody = 0.72;
    double body = H * defaultBody;
    Placement pl;
    pl.scale = body / 100.0;
    double ax = m.pointX * W, ay = (1 - m.pointY) * H;
    pl.feetX = ax;
    pl.feetY = ay;
    pl.feetY = std::clamp(pl.feetY, body * 1.05, H - 3.0);
    pl.feetX = std::clamp(pl.feetX, W * 0.3, W * 0.7);
    return pl;
}

void applyFlash(cairo_t* cr, double flash) {
    if (flash <= 0) return;
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 1.0, 0.25, 0.15, 0.55 * flash);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Attack effect: a bright crescent in front of the warrior, centred on the attack-effect anchor.
void drawAttackEffect(cairo_t* cr, const ModelInfo& m, const Look& l, double t) {
    double cx = m.attackPointX * m.frameW, cy = (1 - m.attackPointY) * m.frameH;
    double r = m.frameW * (0.18 + 0.22 * easeOut(t));
    double a = 1 - t;
    const Rgb& s = l.signature;
    for (int layer = 0; layer < 3; ++layer) {
        double w = (10 - layer * 3) * (1 - t * 0.5);
        cairo_arc(cr, cx, cy, r - layer * 4, rad(-70 + 30 * t), rad(70 + 30 * t));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, w);
        if (layer == 2)
            cairo_set_source_rgba(cr, 1, 1, 0.95, a);
        else
            cairo_set_source_rgba(cr, s.r, s.g, s.b, a * (0.5 + 0.25 * layer));
        cairo_stroke(cr);
    }
    Rng rng(static_cast<uint64_t>(m.id) * 31 + static_cast<uint64_t>(t * 100));
    for (int i = 0; i < 8; ++i) {
        double ang = rad(rng.range(-70, 70)), rr = r * rng.range(0.9, 1.4);
        cairo_arc(cr, cx + std::cos(ang) * rr, cy + std::sin(ang) * rr, rng.range(1.5, 3.5) * (1 - t), 0,
                  2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.95, 0.6, a);
        cairo_fill(cr);
    }
}

// Skill effect over the warrior: rings and rays of the signature colour from the skill-effect anchor.
void drawSkillEffect(cairo_t* cr, const ModelInfo& m, const Look& l, double t) {
    double cx = m.skillPointX * m.frameW, cy = (1 - m.skillPointY) * m.frameH;
    double R = m.frameW * 0.48;
    const Rgb& s = l.signature;
    double a = t < 0.2 ? t / 0.2 : 1 - (t - 0.2) / 0.8;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R * (0.4 + 0.6 * t));
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.9 * a);
    cairo_pattern_add_color_stop_rgba(g, 0.5, s.r, s.g, s.b, 0.5 * a);
    cairo_pattern_add_color_stop_rgba(g, 1, s.r, s.g, s.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int ring = 0; ring < 2; ++ring) {
        double rt = clamp01(t * 1.3 - ring * 0.25);
        if (rt <= 0) continue;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, R * rt, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 6 * (1 - rt) + 1);
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, (1 - rt));
        cairo_stroke(cr);
    }
    for (int i = 0; i < 12; ++i) {
        double ang = 2 * kPi * i / 12 + t;
        double r0 = R * 0.15 * (1 + t), r1 = R * (0.3 + 0.65 * easeOut(t));
        cairo_move_to(cr, cx + std::cos(ang) * r0, cy + std::sin(ang) * r0 * 0.7);
        cairo_line_to(cr, cx + std::cos(ang) * r1, cy + std::sin(ang) * r1 * 0.7);
        cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
        cairo_set_source_rgba(cr, s.r * 0.5 + 0.5, s.g * 0.5 + 0.5, s.b * 0.5 + 0.5, a);
        cairo_stroke(cr);
    }
}

bool isLoop(const std::string& anim) {
    return anim == "walk" || anim == "stand" || anim == "run";
}

}  // namespace

Rgb actorColor(const ModelInfo& m) {
    return lookFor(m).signature;
}

Surface drawActorFrame(const ModelInfo& m, const std::string& anim, int frame, int frames) {
    Surface s = makeSurface(m.frameW, m.frameH);
    Context ctx = makeContext(s);
    cairo_t* cr = ctx.get();
    Look l = lookFor(m);
    bool loop = isLoop(anim);
    double t = loop ? double(frame) / frames : (frames > 1 ? double(frame) / (frames - 1) : 0);
    if (anim == "attack_effect") {
        drawAttackEffect(cr, m, l, t);
        return s;
    }
    if (anim == "skill_effect") {
        drawSkillEffect(cr, m, l, t);
        return s;
    }
    Pose p = poseFor(m, l, anim, t, loop);
    Placement pl = placementFor(m);
    cairo_push_group(cr);
    cairo_translate(cr, pl.feetX, pl.feetY);
    cairo_scale(cr, pl.scale, pl.scale);
    drawFigure(cr, l, p);
    cairo_identity_matrix(cr);
    applyFlash(cr, p.flash);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    return s;
}

bool bakeModelAnimation(const ModelInfo& m, const std::string& anim, const fs::path& assetsDir) {
    int n = frameCount(m.kind, anim);
    std::string stem = assets::modelStem(m.id, anim);
    SheetBuilder sheet(true);
    for (int i = 0; i < n; ++i) sheet.add(fmt("%s_%04d.png", stem.c_str(), i), drawActorFrame(m, anim, i, n));
    return sheet.write(assetsDir / assets::modelSheet(m.id, anim));
}

Surface drawPortrait(const ModelInfo& m, int diameter, bool grey) {
    Surface s = makeSurface(diameter, diameter);
    Context ctx = makeContext(s);
    cairo_t* cr = ctx.get();
    Look l = lookFor(m);
    double r = diameter / 2.0;
    cairo_arc(cr, r, r, r - 1, 0, 2 * kPi);
    cairo_clip(cr);
    // banner-red backdrop with ink wash
    cairo_pattern_t* g = cairo_pattern_create_radial(r, r * 0.8, r * 0.1, r, r, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.83, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.2, 0.12);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Pose p;  // arms lowered and the weapon held upright at the side, so the face stays clear
    p.armFU = -25;
    p.armFL = 15;
    p.weapon = 185;
    p.head = -6;
    // Head and shoulders: the head sits a little above the centre, the shoulders fill the lower half.
    double scale = diameter / 62.0;
    cairo_push_group(cr);
    cairo_translate(cr, r - 1 * scale, r * 0.7 + 90 * scale);
    cairo_scale(cr, scale, scale);
    drawFigure(cr, l, p);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    ctx.reset();
    if (grey) desaturate(s, 0.7);
    return s;
}

}  // namespace assetgen
