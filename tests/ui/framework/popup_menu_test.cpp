// Context menus in the framework's model: which menu a request opens and where, the items as the
// menu builds them just before showing, the chosen item's handler, and failures shown as every
// event's are.
#include "ui/framework/popup_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/framework/headless.h"
#include "ui/framework/ext_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/std_controls.h"

namespace dorvane::test {
namespace {

using ui::Point;
using ui::backend::MenuEntry;
using ui::backend::MenuMark;

// A panel holding a picture and a label, beside a check box outside the panel. The picture has a
// menu of its own, the panel another; the check box, the label and the form none.
class MenuForm : public ui::Form {
 public:
  explicit MenuForm(ui::Component* owner) : Form(owner) {
    SetClientSize(400, 300);
    panel = Add<ui::Panel>(this, 10, 20, 300, 200);
    image = Add<ui::Image>(panel, 5, 30, 100, 80);
    label = Add<ui::Label>(panel, 40, 150, 0, 0);
    label->SetCaption("Label");
    check = Add<ui::CheckBox>(this, 320, 20, 70, 17);
    image_menu = new ui::PopupMenu(this);
    image_menu->Add("Picture");
    panel_menu = new ui::PopupMenu(this);
    panel_menu->Add("Panel");
    image->SetPopupMenu(image_menu);
    panel->SetPopupMenu(panel_menu);
  }
  ui::Panel* panel;
  ui::Image* image;
  ui::Label* label;
  ui::CheckBox* check;
  ui::PopupMenu* image_menu;
  ui::PopupMenu* panel_menu;
};

class PopupMenuTest : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    form = App().CreateForm<MenuForm>();
    form->Show();
  }
  // The right mouse button at `at` in `control`, or the menu key while it has the focus.
  static void AskForMenu(const ui::Control* control, std::optional<Point> at) {
    PeerOf(control).ContextMenuAsked(at);
  }
  MenuForm* form = nullptr;
};

TEST_F(PopupMenuTest, ARequestOpensTheMenuOfTheControlOrOfItsNearestParent) {
  struct Case {
    const char* name;
    const char* asked;  // the control the request reaches
    std::optional<Point> at;
    const char* keyboard_control;  // the form's keyboard menu control, "" for none
    const char* shown;             // the menu's only entry, or nothing shown
    const char* owner;             // the control it is shown for
    Point shown_at;
  };
  const Case cases[] = {
      {"pointer on the picture", "image", Point{7, 9}, "", "Picture", "image", {7, 9}},
      // The label has no menu: the panel's, at the same place in the panel.
      {"pointer on the label", "label", Point{3, 4}, "", "Panel", "panel", {43, 154}},
      {"pointer on the panel", "panel", Point{250, 5}, "", "Panel", "panel", {250, 5}},
      // Neither the check box nor the form has one; the keyboard's fallback is not the pointer's.
      {"pointer on the check box", "check", Point{1, 1}, "image", nullptr, "", {}},
      {"keyboard on the picture", "image", std::nullopt, "", "Picture", "image", {0, 0}},
      {"keyboard on the label", "label", std::nullopt, "image", "Panel", "panel", {0, 0}},
      {"keyboard on the check box", "check", std::nullopt, "image", "Picture", "image", {0, 0}},
      {"keyboard on the check box, no fallback", "check", std::nullopt, "", nullptr, "", {}},
  };
  const auto named = [this](const std::string& name) -> ui::Control* {
    if (name == "image") return form->image;
    if (name == "panel") return form->panel;
    if (name == "label") return form->label;
    if (name == "check") return form->check;
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.popup_menus.clear();
    form->SetKeyboardMenuControl(named(c.keyboard_control));
    AskForMenu(named(c.asked), c.at);
    if (!c.shown) {
      EXPECT_TRUE(backend.popup_menus.empty());
      continue;
    }
    ASSERT_EQ(backend.popup_menus.size(), 1u);
    const auto& call = backend.popup_menus[0];
    ASSERT_EQ(call.entries.size(), 1u);
    EXPECT_EQ(call.entries[0].text, c.shown);
    EXPECT_EQ(call.owner, &PeerOf(named(c.owner)));
    EXPECT_EQ(call.at, c.shown_at);
  }
  EXPECT_TRUE(backend.message_boxes.empty());
}

TEST_F(PopupMenuTest, TheItemsAreBuiltJustBeforeTheyShow) {
  bool tiled = false;
  std::vector<std::string> log;
  form->image_menu->OnPopup = [&](ui::Component& sender) {
    auto& menu = static_cast<ui::PopupMenu&>(sender);
    log.push_back("popup for " + std::string(menu.PopupComponent() == form->image ? "image" : "?"));
    menu.Clear();
    ui::MenuItem& fill = menu.Add("&Fill");
    fill.radio = true;
    fill.checked = !tiled;
    ui::MenuItem& tile = menu.Add("Tile", [&](ui::Component& item_sender) {
      log.push_back(&item_sender == &menu && menu.PopupComponent() == form->image ? "tile" : "?");
      tiled = true;
    });
    tile.radio = true;
    tile.checked = tiled;
    menu.AddSeparator();
    menu.Add("Per monitor").checked = true;
    menu.Add("Elsewhere").enabled = false;
  };
  backend.menu_choices = {"Tile", "Elsewhere", ""};
  for (int i = 0; i < 3; ++i) AskForMenu(form->image, Point{1, 1});

  ASSERT_EQ(backend.popup_menus.size(), 3u);
  const std::vector<MenuEntry> before = {
      {"&Fill", false, MenuMark::kRadio, true, true},
      {"Tile", false, MenuMark::kRadio, false, true},
      {"", true, MenuMark::kCheck, false, true},
      {"Per monitor", false, MenuMark::kCheck, true, true},
      {"Elsewhere", false, MenuMark::kCheck, false, false},
  };
  EXPECT_EQ(backend.popup_menus[0].entries, before);
  // After the choice the marks tell the new state; the disabled item and a dismissed menu run
  // nothing.
  std::vector<MenuEntry> after = before;
  after[0].checked = false;
  after[1].checked = true;
  EXPECT_EQ(backend.popup_menus[1].entries, after);
  EXPECT_EQ(backend.popup_menus[2].entries, after);
  EXPECT_EQ(log, (std::vector<std::string>{"popup for image", "tile", "popup for image",
                                           "popup for image"}));
  EXPECT_EQ(form->image_menu->PopupComponent(), nullptr);
  EXPECT_TRUE(backend.message_boxes.empty());
}

TEST_F(PopupMenuTest, AnItemMayRebuildItsOwnMenuAndAnEmptyMenuShowsNothing) {
  int clicks = 0;
  form->image_menu->Clear();
  form->image_menu->Add("Again", [&](ui::Component&) {
    ++clicks;
    form->image_menu->Clear();
    form->image_menu->Add("Other");
  });
  backend.menu_choices = {"Again"};
  form->image_menu->Popup(*form->image, {2, 3});
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(form->image_menu->Items().size(), 1u);
  EXPECT_EQ(form->image_menu->Items()[0].caption, "Other");

  form->image_menu->Clear();
  backend.popup_menus.clear();
  form->image_menu->PopupFor(*form->image);
  EXPECT_TRUE(backend.popup_menus.empty());
}

// A failure while the menu is built or in the chosen item's handler is shown in the standard error
// box, as every event's; a failed build shows no menu.
TEST_F(PopupMenuTest, AFailureInTheMenusHandlersShowsTheErrorBox) {
  struct Case {
    const char* name;
    bool in_popup;
    int menus_shown;
  };
  for (const Case& c : {Case{"building", true, 0}, Case{"choosing", false, 1}}) {
    SCOPED_TRACE(c.name);
    backend.popup_menus.clear();
    backend.message_boxes.clear();
    form->image_menu->OnPopup = [&](ui::Component&) {
      if (c.in_popup) throw std::runtime_error("Cannot build the menu");
    };
    form->image_menu->Item(0).OnClick = [](ui::Component&) {
      throw std::runtime_error("Cannot write the settings");
    };
    backend.menu_choices = {"Picture"};
    AskForMenu(form->image, Point{1, 1});
    EXPECT_EQ(static_cast<int>(backend.popup_menus.size()), c.menus_shown);
    ASSERT_EQ(backend.message_boxes.size(), 1u);
    const auto& box = backend.message_boxes[0];
    EXPECT_EQ(box.text, c.in_popup ? "Cannot build the menu." : "Cannot write the settings.");
    EXPECT_EQ(box.caption, "Dorvane");
    EXPECT_EQ(box.icon, ui::MessageIcon::kError);
    EXPECT_EQ(form->image_menu->PopupComponent(), nullptr);
    backend.menu_choices.clear();
  }
}

TEST_F(PopupMenuTest, TheFormKnowsTheNameOfItsScreenAndForgetsARemovedKeyboardControl) {
  backend.screen_name = "HDMI-1";
  EXPECT_EQ(form->ScreenName(), "HDMI-1");
  ui::Form* hidden = ui::Form::Create<ui::Form>(form).release();  // owned by `form`
  EXPECT_EQ(hidden->ScreenName(), "");                            // no window yet

  form->SetKeyboardMenuControl(form->image);
  form->image->SetParent(nullptr);
  EXPECT_EQ(form->KeyboardMenuControl(), nullptr);
}

}  // namespace
}  // namespace dorvane::test
