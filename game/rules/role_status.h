// The animation state of an actor. Each state with art names a frame sequence: the model id followed by the
// state's suffix ("%d_walk", "%d_attack_1", ...), frames numbered from "_0000.png".
#pragma once

enum class RoleStatus {
    none = 0,
    stand = 1,
    walk = 2,
    run = 3,
    attack = 4,
    attack_1 = 5,
    attack_2 = 6,
    attack_3 = 7,
    attack_4 = 8,
    attack_5 = 9,
    hurt = 10,
    die = 11,
    skill = 12,
    attack_effect = 13,
    skill_effect = 14,
};
