// Prints a top-level window of another program and its controls, for the end-to-end scripts:
//   window_probe TITLE
// finds the visible top-level window captioned TITLE and prints
//   window|LEFT,TOP|WIDTHxHEIGHT|client WIDTHxHEIGHT|TEXT
//   control|CLASS|LEFT,TOP|WIDTHxHEIGHT|FLAGS|TEXT     (position within the parent's client area)
// FLAGS: "focus" for the control with the keyboard focus, "sunken", "tabstop", "noprefix",
// "wrap" (a static control that wraps), "ownerdraw", separated by ",". Line breaks in texts are
// written as "\n". Exits with 1 when there is no such window.
//   window_probe --maximize TITLE | --restore TITLE
// does what the title bar's maximize and restore buttons do to that window;
//   window_probe --size TITLE WIDTH HEIGHT
// asks that window for that outer size, as a program may (the window's own limits apply);
//   window_probe --active      prints the caption of the active (foreground) window;
//   window_probe --workarea    prints the work area as "LEFT,TOP WIDTHxHEIGHT".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string WindowText(HWND hwnd) {
  char buffer[4096] = "";
  DWORD_PTR length = 0;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                      SMTO_ABORTIFHUNG, 2000, &length);
  std::string text;
  for (const char* c = buffer; *c; ++c)
    text += *c == '\n' ? std::string("\\n") : std::string(1, *c);
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[256] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

struct Search {
  const char* title;
  HWND found;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(hwnd) && WindowText(hwnd) == search->title) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct Listing {
  HWND top;
  HWND focus;
};

BOOL CALLBACK PrintControl(HWND hwnd, LPARAM data) {
  const auto* listing = reinterpret_cast<const Listing*>(data);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  const std::string window_class = ClassOf(hwnd);
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  std::string flags;
  auto flag = [&flags](bool on, const char* name) {
    if (!on) return;
    if (!flags.empty()) flags += ",";
    flags += name;
  };
  flag(hwnd == listing->focus, "focus");
  flag(style & WS_TABSTOP, "tabstop");
  if (_stricmp(window_class.c_str(), "Static") == 0) {
    flag(style & SS_SUNKEN, "sunken");
    flag(style & SS_NOPREFIX, "noprefix");
    flag((style & SS_TYPEMASK) == SS_LEFT, "wrap");
  }
  if (_stricmp(window_class.c_str(), "Button") == 0) {
    flag((style & BS_TYPEMASK) == BS_OWNERDRAW, "ownerdraw");
  }
  std::printf("control|%s|%ld,%ld|%ldx%ld|%s|%s\n", window_class.c_str(), rect.left, rect.top,
              rect.right - rect.left, rect.bottom - rect.top, flags.c_str(),
              WindowText(hwnd).c_str());
  return TRUE;
}

}  // namespace

HWND FindWindowTitled(const char* title) {
  Search search{title, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  if (argc == 2 && command == "--active") {
    HWND active = GetForegroundWindow();
    if (!active) return 1;
    std::printf("%s\n", WindowText(active).c_str());
    return 0;
  }
  if (argc == 2 && command == "--workarea") {
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    std::printf("%ld,%ld %ldx%ld\n", area.left, area.top, area.right - area.left,
                area.bottom - area.top);
    return 0;
  }
  if (argc == 3 && (command == "--maximize" || command == "--restore")) {
    HWND window = FindWindowTitled(argv[2]);
    if (!window) return 1;
    const WPARAM which = command == "--maximize" ? SC_MAXIMIZE : SC_RESTORE;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_SYSCOMMAND, which, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return 0;
  }
  if (argc == 5 && command == "--size") {
    HWND window = FindWindowTitled(argv[2]);
    if (!window) return 1;
    SetWindowPos(window, nullptr, 0, 0, std::atoi(argv[3]), std::atoi(argv[4]),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  if (argc != 2 || command.starts_with("--")) {
    std::fprintf(stderr,
                 "usage: window_probe TITLE | --maximize TITLE | --restore TITLE | "
                 "--size TITLE WIDTH HEIGHT | --active | --workarea\n");
    return 2;
  }
  struct {
    HWND found;
  } search{FindWindowTitled(argv[1])};
  if (!search.found) return 1;
  RECT outer;
  RECT client;
  GetWindowRect(search.found, &outer);
  GetClientRect(search.found, &client);
  std::printf("window|%ld,%ld|%ldx%ld|client %ldx%ld|%s\n", outer.left, outer.top,
              outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom,
              WindowText(search.found).c_str());
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(search.found, nullptr), &thread);
  Listing listing{search.found, thread.hwndFocus};
  EnumChildWindows(search.found, PrintControl, reinterpret_cast<LPARAM>(&listing));
  return 0;
}
