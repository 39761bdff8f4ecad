#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/framework/application.h"
#include "ui/framework/backend/null/null_backend.h"
#include "ui/framework/control.h"

namespace dorvane::test {

// Every test runs on a fresh application over the null backend.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::backend::SetBackend(&backend);
    ui::Application::Instance().Reset();
    ui::Application::Instance().Initialize("Dorvane");
  }
  void TearDown() override {
    ui::Application::Instance().Reset();
    ui::backend::SetBackend(nullptr);
  }
  ui::Application& App() { return ui::Application::Instance(); }

  ui::backend::NullBackend backend;
};

// The null backend's peer of a control, which records what the control asked of it.
inline ui::backend::NullWidget& PeerOf(const ui::Control* control) {
  auto* peer = static_cast<ui::backend::NullWidget*>(control->Peer());
  if (!peer) throw std::logic_error("the control has no peer");
  return *peer;
}

// A plain control to lay out: a container with nothing of its own to show.
class Box : public ui::Control {
 public:
  Box(ui::Control* parent, int left, int top, int width, int height)
      : Control(parent, ui::backend::WidgetKind::kStaticText) {
    SetParent(parent);
    SetBounds(left, top, width, height);
  }
};

// A control of kind T on `parent` at the given bounds.
template <class T>
T* Add(ui::Control* parent, int left, int top, int width, int height) {
  T* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace dorvane::test
