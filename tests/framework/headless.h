#pragma once

#include <gtest/gtest.h>

#include "platform/gui_null.h"
#include "ui/framework/application.h"

namespace dorvane::test {

// Every test runs on a fresh application over the null backend.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gui::SetBackend(&backend);
    ui::Application::Instance().Reset();
    ui::Application::Instance().Initialize("Dorvane");
  }
  void TearDown() override {
    ui::Application::Instance().Reset();
    platform::gui::SetBackend(nullptr);
  }
  ui::Application& App() { return ui::Application::Instance(); }

  platform::gui::NullBackend backend;
};

}  // namespace dorvane::test
