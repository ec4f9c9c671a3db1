// Keyboard focus of menus and boxes.
#include "game/ui/key_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/platform/jni_manager.h"

using namespace engine;

namespace {
// The box of a node in world coordinates.
Rect worldBox(const Node* node) {
    const Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0, 0});
    const Vec2 b = node->convertToWorldSpace({s.width, s.height});
    // A mirrored node puts b left of or below a; min and abs still give a box with its origin at
    // the lower left and a positive size.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 centreOf(const Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

bool shownOnStage(const Node* node) {
    if (!node->isRunning()) return false;
    // A node keeps its own visible flag when an ancestor is hidden, so the whole parent chain is
    // checked.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// The z-order of the scene's child that holds the node: the overlay layer it belongs to.
int layerOf(const Node* node) {
    // Climbs until the parent is the root. A node directly under the root, or one without a
    // parent, gives its own z-order.
    const Node* n = node;
    while (n->getParent() && n->getParent()->getParent()) n = n->getParent();
    return n->getZOrder();
}
}  // namespace

// The item refers to the button weakly: it does not keep it alive, and once the button is gone
// node() gives null and isAvailable turns the item down.
void KeyFocus::addButton(Button* button) {
    std::weak_ptr<Node> weak = button->weak_from_this();
    addItem({[weak] { return weak.lock().get(); },
             [weak] {
                 // Keeps the button alive through both events, even if a touch-down handler drops
                 // its last other owner.
                 auto held = weak.lock();
                 auto* b = dynamic_cast<Button*>(held.get());
                 if (!b || !b->isEnabled()) return;
                 b->sendEvents(ControlEvent::TouchDown);
                 // The touch-down may have closed the panel the button sits on.
                 if (b->getParent()) b->sendEvents(ControlEvent::TouchUpInside);
             },
             {},
             {}});
}

// The press function stays empty, so Enter does nothing on a slider; Left and Right go to the
// adjust function instead.
void KeyFocus::addSlider(Slider* slider) {
    std::weak_ptr<Node> weak = slider->weak_from_this();
    addItem({[weak] { return weak.lock().get(); },
             {},
             [weak](int step) {
                 auto held = weak.lock();
                 if (auto* s = dynamic_cast<Slider*>(held.get())) {
                     const float range = s->getMaximumValue() - s->getMinimumValue();
                     // One step is a tenth of the range: on a slider from 0 to 1 standing at 0.5,
                     // Right asks for 0.6.
                     s->setValue(s->getValue() + static_cast<float>(step) * range / 10);
                 }
             },
             {}});
}

// The newest item takes the focus, so the last one added is the default unless setDefault names
// another afterwards.
void KeyFocus::addItem(Item item) {
    items_.push_back(std::move(item));
    focused_ = items_.size() - 1;
}

void KeyFocus::setDefault(Node* node) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].node() == node) focused_ = i;
    }
}

bool KeyFocus::isAvailable(size_t index) const {
    const Item& item = items_[index];
    // An item's own rule replaces the stage and enabled checks below entirely.
    if (item.available) return item.available();
    Node* node = item.node();
    if (!node || !shownOnStage(node)) return false;
    if (auto* control = dynamic_cast<Control*>(node)) return control->isEnabled();
    return true;
}

// Tries from itself first and wraps round: with 4 items and from = 3 the order is 3, 0, 1, 2. A
// from equal to the item count starts at 0, and an empty list gives no result.
std::optional<size_t> KeyFocus::nextAvailable(size_t from) const {
    for (size_t k = 0; k < items_.size(); ++k) {
        const size_t i = (from + k) % items_.size();
        if (isAvailable(i)) return i;
    }
    return std::nullopt;
}

std::optional<size_t> KeyFocus::nearestToward(Vec2 direction) const {
    if (!focused_) return std::nullopt;
    // The focused item's node must exist here, as worldBox dereferences it.
    const Vec2 from = centreOf(worldBox(items_[*focused_].node()));
    std::optional<size_t> best;
    float bestScore = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i == *focused_ || !isAvailable(i)) continue;
        const Vec2 d = centreOf(worldBox(items_[i].node())) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Only what lies that way, within a wide cone; straight ahead counts more than off to the side.
        if (along <= 0 || across > along * 2) continue;
        // The lowest score wins. Moving right, an item offset by (100, 30) scores 100 + 60 = 160
        // and loses to one at (150, 0) with 150. On a tie the item added earlier stays.
        const float score = along + across * 2;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void KeyFocus::moveTo(size_t index) {
    focused_ = index;
    // Must precede placeFrame, which hides the frame while the keys are not in use.
    KeyFocusManager::getInstance()->setKeysInUse();
    placeFrame();
}

void KeyFocus::handleKey(Key key) {
    if (items_.empty()) {
        if (key == Key::Escape && cancel_) cancel_();
        return;
    }
    // The focused item may have been hidden or disabled since the last key. When no item is
    // available the focus becomes empty, hence the checks of focused_ below.
    if (!focused_ || !isAvailable(*focused_)) focused_ = nextAvailable(focused_.value_or(0));
    KeyFocusManager* manager = KeyFocusManager::getInstance();
    const bool navigation =
        key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down || key == Key::Tab;
    // The first move only shows where the focus is.
    if (navigation && !manager->keysInUse()) {
        if (focused_) moveTo(*focused_);
        return;
    }
    switch (key) {
        case Key::Enter:
            if (focused_ && items_[*focused_].press) {
                // Pressing may close the scope and destroy this node.
                auto press = items_[*focused_].press;
                // Runs the local copy, because the one in items_ may be destroyed during the call.
                // No member may be touched afterwards; Escape follows the same pattern.
                press();
            }
            return;
        case Key::Escape:
            if (cancel_) {
                auto cancel = cancel_;
                cancel();
            }
            return;
        case Key::Tab:
            // Starts one past the focus and wraps, coming back to the same item when no other is
            // available.
            if (auto next = nextAvailable(focused_ ? *focused_ + 1 : 0)) moveTo(*next);
            return;
        case Key::Left:
        case Key::Right:
            // An adjustable item keeps Left and Right for itself, so the focus leaves it only by
            // Up, Down or Tab.
            if (focused_ && items_[*focused_].adjust) {
                items_[*focused_].adjust(key == Key::Left ? -1 : 1);
                moveTo(*focused_);
                return;
            }
            if (auto next = nearestToward({key == Key::Left ? -1.0f : 1.0f, 0})) moveTo(*next);
            return;
        case Key::Up:
        case Key::Down:
            if (auto next = nearestToward({0, key == Key::Up ? 1.0f : -1.0f})) moveTo(*next);
            return;
        default:
            return;
    }
}

Node* KeyFocus::getFocused() const {
    return focused_ ? items_[*focused_].node() : nullptr;
}

bool KeyFocus::isFrameShown() const {
    return frame_ && frame_->isVisible();
}

void KeyFocus::placeFrame() {
    if (!frame_) {
        frame_ = Node::create();
        frame_->setAnchorPoint({0, 0});
        for (int side = 0; side < 4; ++side) {
            auto bar = ColorLayer::create({kFrameColour.r, kFrameColour.g, kFrameColour.b, 255}, 1, 1);
            frame_->addChild(bar);
        }
        addChild(frame_);
    }
    Node* node = focused_ && KeyFocusManager::getInstance()->keysInUse() ? items_[*focused_].node() : nullptr;
    if (!node || !shownOnStage(node)) {
        frame_->setVisible(false);
        return;
    }
    Rect box = worldBox(node);
    // The frame is a child of this node, so the world box is converted to this node's space.
    const Vec2 lo = convertToNodeSpace(box.origin - Vec2(kFrameMargin, kFrameMargin));
    const Vec2 hi = convertToNodeSpace(box.origin + Vec2(box.size.width, box.size.height) +
                                       Vec2(kFrameMargin, kFrameMargin));
    const float w = hi.x - lo.x, h = hi.y - lo.y, t = kFrameWidth;
    // The bottom and top bars include the corners, the side bars only the height between them.
    // With w = 100, h = 40 and t = 3 they measure 106 by 3 and 3 by 40.
    const Rect sides[4] = {{lo.x - t, lo.y - t, w + 2 * t, t},
                           {lo.x - t, hi.y, w + 2 * t, t},
                           {lo.x - t, lo.y, t, h},
                           {hi.x, lo.y, t, h}};
    const auto& bars = frame_->getChildren();
    for (size_t i = 0; i < bars.size() && i < 4; ++i) {
        bars[i]->setPosition(sides[i].origin);
        bars[i]->setContentSize(sides[i].size);
    }
    frame_->setVisible(true);
}

void KeyFocus::onEnter() {
    Node::onEnter();
    KeyFocusManager::getInstance()->addScope(this);
    scheduleUpdate();
}

void KeyFocus::onExit() {
    // The manager holds plain pointers, so a scope has to be taken out when it leaves the stage.
    KeyFocusManager::getInstance()->removeScope(this);
    Node::onExit();
}

void KeyFocus::update(float) {
    if (frame_ || KeyFocusManager::getInstance()->keysInUse()) {
        if (focused_ && !isAvailable(*focused_)) {
            // With nothing available the old focus is kept here, whereas handleKey clears it.
            if (auto next = nextAvailable(*focused_)) focused_ = *next;
        }
        if (KeyFocusManager::getInstance()->top() == this) {
            // Placing the frame on every update lets it follow a node that moves or gets hidden.
            placeFrame();
        } else if (frame_) {
            frame_->setVisible(false);
        }
    }
}

bool KeyFocusManager::init() {
    scopes_.clear();
    keysInUse_ = false;
    return true;
}

void KeyFocusManager::install() {
    InputDispatcher* input = Director::getInstance()->getInputDispatcher();
    // Removing first keeps a repeated install from registering the handler twice.
    input->remove(this);
    input->add(this, [](const InputEvent& event) { KeyFocusManager::getInstance()->handle(event); });
}

void KeyFocusManager::addScope(KeyFocus* scope) {
    // A scope added again moves to the end of the list and so counts as the newest, which top
    // relies on.
    removeScope(scope);
    scopes_.push_back(scope);
}

void KeyFocusManager::removeScope(KeyFocus* scope) {
    scopes_.erase(std::remove(scopes_.begin(), scopes_.end(), scope), scopes_.end());
}

KeyFocus* KeyFocusManager::top() const {
    KeyFocus* best = nullptr;
    int bestLayer = 0;
    for (KeyFocus* scope : scopes_) {
        const int layer = layerOf(scope);
        // With equal layers the later scope wins: layers 4, 5, 4 pick the second scope, layers 4,
        // 4 the last.
        if (!best || layer >= bestLayer) {
            best = scope;
            bestLayer = layer;
        }
    }
    return best;
}

void KeyFocusManager::handle(const InputEvent& event) {
    if (event.type != InputEvent::Type::KeyDown) return;
    // Held keys repeat for moving and adjusting, never for pressing or closing.
    if (event.repeat && (event.key == Key::Enter || event.key == Key::Escape)) return;
    KeyFocus* scope = top();
    // Only the top scope is asked: if it has no cancel action, Escape sends the exit message even
    // when a scope below has one.
    if (event.key == Key::Escape && (!scope || !scope->hasCancel())) {
        JniManager::getInstance()->handleHostMessage(JniManager::kExitGameMessage);
        return;
    }
    if (scope) scope->handleKey(event.key);
}
