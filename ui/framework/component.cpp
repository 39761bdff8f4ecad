/*
 * Keeps each owner's list of owned components in step as components are created and destroyed, and
 * frees owned components newest first through Free.
 */
#include "ui/framework/component.h"

#include <algorithm>

namespace dorvane::ui {

Component::Component(Component* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

Component::~Component() {
  while (!components_.empty()) Free(components_.back());
  if (owner_) std::erase(owner_->components_, this);
}

void Component::Free(Component* component) {
  if (!component) return;
  component->BeforeDestruction();
  delete component;
}

}  // namespace dorvane::ui
