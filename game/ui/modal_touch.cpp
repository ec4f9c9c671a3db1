// The modal layers' touch set-up.
#include "game/ui/modal_touch.h"

namespace ModalTouch {

void swallowAllTouches(engine::Layer& layer) {
    layer.setTouchMode(engine::Layer::TouchMode::Targeted);
    layer.setTouchPriority(0);
    layer.setSwallowsTouches(true);
    layer.setTouchEnabled(true);
}

}  // namespace ModalTouch
