#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Ownership of the framework's objects: each component may own others, which it frees when it is
// freed itself (the last created first). A component freed earlier leaves its owner's list.
namespace dorvane::ui {

class Component {
 public:
  explicit Component(Component* owner);
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Component* Owner() const { return owner_; }
  const std::vector<Component*>& Components() const { return components_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Runs BeforeDestruction and deletes `component`; how every owned component is freed.
  static void Free(Component* component);

 protected:
  // Runs while the object is still whole, right before it is deleted through Free.
  virtual void BeforeDestruction() {}

 private:
  Component* owner_;
  std::vector<Component*> components_;
  std::string name_;
};

// Deletes through Component::Free, so that a form freed by its holder still runs its destruction
// handler.
struct FreeComponent {
  void operator()(Component* component) const { Component::Free(component); }
};
template <class T>
using Owned = std::unique_ptr<T, FreeComponent>;

}  // namespace dorvane::ui
