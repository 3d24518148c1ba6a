// Wiring a screen's template-filled button objects to its click handlers,
// with a log line naming the field when the template left one out or the
// object carries no button. Every click sounds the button click first.
#pragma once
#include <functional>

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace ScreenButtons {

inline constexpr const char* kClickSound = "Audio/button";

// The button click, unless sound is off.
void PlayClick();

// Adds `handler` to the click listeners of the button on `obj`, owned by
// `owner` (a destroyed screen is never called). False when there is no button.
bool Bind(engine::Node* obj, const char* field, const engine::Component& owner, std::function<void()> handler);

}  // namespace ScreenButtons
