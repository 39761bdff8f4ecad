// Every fixed text of the main window and the about box fits its designed box in the fonts
// the build really draws with (Qt's on Linux, GDI's under Wine on Windows), measured by the
// system's own backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/window_test_support.h"
#include "ui/about_box.h"
#include "ui/framework/application.h"
#include "ui/framework/backend/backend.h"
#include "ui/framework/ext_controls.h"
#include "ui/framework/std_controls.h"
#include "ui/main_window.h"

namespace dorvane::test {
namespace {

class TextFit : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ui::backend::SetBackend(nullptr);
    App().Reset();
    App().Initialize("Dorvane");
    settings.options.wallpaper_dir = pictures.Path();
  }

  static int Measure(const ui::Control* c, const std::string& text) {
    return ui::backend::CurrentBackend().TextExtent(c->Font(), text).width;
  }
  // Room a control's frame and marks take beside its text.
  struct Need {
    const ui::Control* control;
    std::string text;
    int width;      // the text's width plus what the control draws beside it
    int available;  // what the design gives it
  };
  // The texts of `form` that the design fixes: captions of check boxes, buttons, radios, group
  // frames and links; the labels named in `labels`, which must end inside their parent and before
  // any label that follows on the same line.
  static std::vector<Need> Needs(ui::Control* form, const std::vector<const ui::Control*>& labels) {
    std::vector<Need> needs;
    std::vector<ui::Control*> pending{form};
    while (!pending.empty()) {
      ui::Control* c = pending.back();
      pending.pop_back();
      for (ui::Control* child : c->Controls()) pending.push_back(child);
      const std::string shown = ui::backend::StripAccelerator(c->Caption());
      if (dynamic_cast<ui::CheckBox*>(c)) {
        needs.push_back({c, shown, Measure(c, c->Caption()) + 17, c->Width()});
      } else if (dynamic_cast<ui::BitBtn*>(c)) {
        needs.push_back({c, shown, 16 + 4 + Measure(c, c->Caption()) + 8, c->Width()});
      } else if (auto* group = dynamic_cast<ui::RadioGroup*>(c)) {
        needs.push_back({c, shown, 8 + Measure(c, c->Caption()) + 2, c->Width()});
        const std::vector<ui::Rect> places = group->ItemBounds();
        for (std::size_t i = 0; i < places.size(); ++i) {
          needs.push_back(
              {c, group->Items()[i], Measure(c, group->Items()[i]) + 17, places[i].width});
        }
      } else if (dynamic_cast<ui::GroupBox*>(c)) {
        needs.push_back({c, shown, 8 + Measure(c, c->Caption()) + 2, c->Width()});
      } else if (dynamic_cast<ui::SpeedButton*>(c)) {
        needs.push_back({c, shown, Measure(c, c->Caption()), c->Width()});
      }
    }
    for (const ui::Control* label : labels) {
      const ui::Control* parent = label->Parent();
      int end = parent->ClientRect().width - 1;  // within the panel's bevel
      for (const ui::Control* other : parent->Controls()) {
        const bool same_line = other->Top() < label->Top() + label->Height() &&
                               label->Top() < other->Top() + other->Height();
        if (other != label && same_line && other->Left() > label->Left()) {
          end = std::min(end, other->Left());
        }
      }
      needs.push_back({label, label->Caption(), label->Left() + label->Width(), end});
    }
    return needs;
  }
  static void ExpectFits(const std::vector<Need>& needs) {
    for (const Need& need : needs) {
      EXPECT_LE(need.width, need.available)
          << "\"" << need.text << "\" in " << need.control->Name() << " ("
          << need.control->Font().name << ", " << need.control->Font().height << ")";
    }
  }
};

TEST_F(TextFit, EveryTextOfTheMainWindowAndTheAboutBoxFitsItsBox) {
  ui::MainWindow& w = OpenMainWindow();
  ExpectFits(Needs(&w, {w.screen_size_label}));
  ui::Owned<ui::AboutBox> box = ui::Form::Create<ui::AboutBox>(&w);
  ExpectFits(Needs(box.get(),
                   {box->product_name, box->author_caption, box->author_name, box->date_label}));
}

}  // namespace
}  // namespace dorvane::test
