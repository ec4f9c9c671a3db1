// The touch set-up of a modal layer (a pop-up, a panel, the busy overlay): it takes every touch at priority 0
// and swallows what it claims, so nothing underneath can be touched while it is up. Its own buttons register
// after it at the same priority and are asked first.
#pragma once

#include "engine/core/layer.h"

namespace ModalTouch {

// Makes layer a priority-0 targeted touch handler that swallows the touches its onTouchBegan claims.
void swallowAllTouches(engine::Layer& layer);

}  // namespace ModalTouch
