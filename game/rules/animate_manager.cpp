// Pop-up scale tweens.
#include "game/rules/animate_manager.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"

using namespace engine;

void AnimateManager::showScaleAnimate(Node* node) {
    if (!node) return;
    node->setScale(0.2f);
    node->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f),
                                      DelayTime::create(2.0f), RemoveSelf::create()}));
}

void AnimateManager::showAnimate(Node* node) {
    if (!node) return;
    node->setScale(0.2f);
    node->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f)}));
}

void AnimateManager::hideAnimate(Node* node) {
    if (!node) return;
    node->runAction(
        Sequence::create({ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.2f, 0.1f), RemoveSelf::create()}));
}
