// Starts a program and tells, from outside it, when its window was on the X screen showing the
// pixels expected, for bench/window_bench.sh:
//   window_watch [--timeout SECONDS] [--tolerance N] --point X,Y,R,G,B [--point ...]
//                -- PROGRAM [ARGUMENT...]
// It watches the display of $DISPLAY: the first top-level window of at least 64 x 64 mapped after
// the start is the program's; after each change of that window's contents (the server's DAMAGE
// events: nothing is polled) it averages the 5 x 5 pixels around each point (window coordinates)
// and compares them with the colour given. Once every point matches it prints
//   MAPPED_SECONDS SHOWN_SECONDS PROCESSOR_SECONDS
// (the first two from just before the program was started, the last the program's user + system
// time until it was stopped), stops the program and ends with 0. A program that ends first, a
// window that goes, or the time running out end it with 1 and a line on standard error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Point {
  int x, y;
  int r, g, b;
};

// Half the side of the square averaged around each point: the photo's noise and the scalers'
// different filters agree on a mean, not on single pixels.
constexpr int kRadius = 2;
constexpr int kLeastSide = 64;

using Clock = std::chrono::steady_clock;

int child_ended_pipe[2] = {-1, -1};

void OnChildEnded(int) {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(child_ended_pipe[1], &byte, 1);
  errno = saved;
}

// The window may go between an event and the request that follows it; the loop learns of it from
// the DestroyNotify that comes next, not from an error that would end the process.
int last_x_error = 0;
int RecordXError(Display*, XErrorEvent* event) {
  last_x_error = event->error_code;
  return 0;
}

[[noreturn]] void Usage() {
  std::fputs(
      "usage: window_watch [--timeout SECONDS] [--tolerance N] --point X,Y,R,G,B [--point ...] "
      "-- PROGRAM [ARGUMENT...]\n",
      stderr);
  std::exit(2);
}

int ChannelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctzl(mask);
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = mask >> shift;
  return static_cast<int>(value * 255 / top);
}

// What the window shows at the points, averaged; empty when the window cannot be read (gone, or
// smaller than the points need).
std::vector<Point> Seen(Display* display, Window window, const std::vector<Point>& points) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  int left = attributes.width, top = attributes.height, right = 0, bottom = 0;
  for (const Point& p : points) {
    left = std::min(left, p.x - kRadius);
    top = std::min(top, p.y - kRadius);
    right = std::max(right, p.x + kRadius + 1);
    bottom = std::max(bottom, p.y + kRadius + 1);
  }
  if (left < 0 || top < 0 || right > attributes.width || bottom > attributes.height) return {};
  last_x_error = 0;
  XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (!image || last_x_error != 0) {
    if (image) XDestroyImage(image);
    return {};
  }
  std::vector<Point> seen;
  for (const Point& p : points) {
    int sum[3] = {0, 0, 0};
    int count = 0;
    for (int dy = -kRadius; dy <= kRadius; ++dy) {
      for (int dx = -kRadius; dx <= kRadius; ++dx) {
        const unsigned long pixel = XGetPixel(image, p.x + dx - left, p.y + dy - top);
        sum[0] += ChannelOf(pixel, image->red_mask);
        sum[1] += ChannelOf(pixel, image->green_mask);
        sum[2] += ChannelOf(pixel, image->blue_mask);
        ++count;
      }
    }
    seen.push_back({p.x, p.y, sum[0] / count, sum[1] / count, sum[2] / count});
  }
  XDestroyImage(image);
  return seen;
}

bool Matches(const std::vector<Point>& seen, const std::vector<Point>& expected, int tolerance) {
  if (seen.size() != expected.size()) return false;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (std::abs(seen[i].r - expected[i].r) > tolerance ||
        std::abs(seen[i].g - expected[i].g) > tolerance ||
        std::abs(seen[i].b - expected[i].b) > tolerance) {
      return false;
    }
  }
  return true;
}

std::string Describe(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    char part[64];
    std::snprintf(part, sizeof part, " %d,%d=%d/%d/%d", p.x, p.y, p.r, p.g, p.b);
    text += part;
  }
  return text.empty() ? " (not readable)" : text;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Stops the program; its processor time until then.
double Stop(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 120;
  int tolerance = 24;
  std::vector<Point> expected;
  int first_program_argument = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--") {
      first_program_argument = i + 1;
      break;
    }
    if (i + 1 >= argc) Usage();
    if (argument == "--timeout") {
      timeout = std::atof(argv[++i]);
    } else if (argument == "--tolerance") {
      tolerance = std::atoi(argv[++i]);
    } else if (argument == "--point") {
      Point p{};
      if (std::sscanf(argv[++i], "%d,%d,%d,%d,%d", &p.x, &p.y, &p.r, &p.g, &p.b) != 5) Usage();
      expected.push_back(p);
    } else {
      Usage();
    }
  }
  if (first_program_argument == 0 || first_program_argument >= argc || expected.empty()) Usage();

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("window_watch: no X display\n", stderr);
    return 1;
  }
  XSetErrorHandler(RecordXError);
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fputs("window_watch: the X server has no DAMAGE extension\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  if (pipe2(child_ended_pipe, O_CLOEXEC) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = OnChildEnded;
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    // What the program prints goes with the watcher's reports, not into its one line of figures.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[first_program_argument], argv + first_program_argument);
    std::perror(argv[first_program_argument]);
    _exit(127);
  }

  Window window = None;
  Damage damage = None;
  double mapped = 0;
  std::vector<Point> last_seen;
  const auto check = [&]() -> bool {
    last_seen = Seen(display, window, expected);
    return Matches(last_seen, expected, tolerance);
  };
  const auto fail = [&](const char* why) {
    Stop(child);
    std::fprintf(stderr, "window_watch: %s; last seen:%s\n", why, Describe(last_seen).c_str());
    return 1;
  };
  const auto shown = [&]() {
    const double at = Since(start);
    const double processor = Stop(child);
    std::printf("%.6f %.6f %.6f\n", mapped, at, processor);
    return 0;
  };

  const int x_fd = ConnectionNumber(display);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == None && !event.xmap.override_redirect) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, event.xmap.window, &attributes) &&
            attributes.width >= kLeastSide && attributes.height >= kLeastSide) {
          window = event.xmap.window;
          mapped = Since(start);
          damage = XDamageCreate(display, window, XDamageReportNonEmpty);
          XSelectInput(display, window, StructureNotifyMask);
          XSync(display, False);
          // Whatever was drawn before the damage was watched.
          if (check()) return shown();
        }
      } else if (event.type == DestroyNotify && window != None &&
                 event.xdestroywindow.window == window) {
        return fail("the window went before it showed the picture");
      } else if (event.type == UnmapNotify && window != None && event.xunmap.window == window) {
        return fail("the window was hidden before it showed the picture");
      } else if (window != None && event.type == damage_event + XDamageNotify) {
        // Taken off before the pixels are read: what is drawn after the reading is reported anew.
        XDamageSubtract(display, damage, None, None);
        if (check()) return shown();
      }
    }
    const double left = timeout - Since(start);
    if (left <= 0) return fail("the time ran out");
    pollfd fds[2] = {{x_fd, POLLIN, 0}, {child_ended_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno != EINTR) return fail("poll failed");
    if (fds[1].revents & POLLIN) {
      // The last events may still be on their way from the server.
      XSync(display, False);
      if (XPending(display) > 0) continue;
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        std::fprintf(stderr,
                     "window_watch: the program ended (status %d) before its window "
                     "showed the picture; last seen:%s\n",
                     status, Describe(last_seen).c_str());
        return 1;
      }
      char drained[16];
      [[maybe_unused]] const ssize_t got = read(child_ended_pipe[0], drained, sizeof drained);
    }
  }
}
