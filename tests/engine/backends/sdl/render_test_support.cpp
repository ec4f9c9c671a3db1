// Quad and texture builders for the drawing tests.
#include "render_test_support.h"

#include <cmath>
#include <numbers>

namespace render_test {

engine::Quad makeQuad(const engine::Texture* texture, const QuadSpec& s) {
    engine::Quad q;
    q.texture = texture;
    q.blend = s.blend;
    const float r = s.degrees * std::numbers::pi_v<float> / 180;
    const float cs = std::cos(r), sn = std::sin(r);
    const float hw = s.size.width / 2, hh = s.size.height / 2;
    const engine::Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    float ul = s.flipX ? s.u1 : s.u0, ur = s.flipX ? s.u0 : s.u1;
    const float us[4] = {ul, ur, ul, ur};
    const float vs[4] = {s.v1, s.v1, s.v0, s.v0};
    for (int i = 0; i < 4; ++i) {
        // Clockwise on screen with y up.
        engine::Vec2 p{corners[i].x * cs + corners[i].y * sn, -corners[i].x * sn + corners[i].y * cs};
        q.v[i].pos = s.centre + p;
        q.v[i].u = us[i];
        q.v[i].v = vs[i];
        q.v[i].color = s.color;
    }
    return q;
}

engine::TexturePtr quadrantTexture() {
    const uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const uint8_t* c = colours[(y / (n / 2)) * 2 + (x / (n / 2))];
            for (int k = 0; k < 4; ++k) px[engine::rgbaOffset(x, y, n) + static_cast<size_t>(k)] = c[k];
        }
    }
    return std::make_shared<engine::Texture>(n, n, std::move(px), "quadrants");
}

}  // namespace render_test
