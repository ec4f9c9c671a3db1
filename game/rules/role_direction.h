// Which way an actor faces and walks. Model art faces right; a left-facing actor shows its body mirrored.
#pragma once

enum class RoleDirection {
    left = 0,   // toward negative x
    right = 1,  // toward positive x
};
