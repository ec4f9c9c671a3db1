// The state of the current general: countdown running or on the field, walked off, or killed.
#pragma once

enum BossStatus {
    Boss_normal = 0,
    Boss_escaped = 1,
    Boss_dead = 2,
};
