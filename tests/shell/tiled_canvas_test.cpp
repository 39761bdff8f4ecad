// Rolling a composed desktop picture for a desktop that tiles it from a point inside the box
// around the monitors, and the order the monitors are reported in.
#include "shell/tiled_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/monitor_order.h"

namespace dorvane::picture {

bool operator==(const CanvasPart& a, const CanvasPart& b) {
  return a.path == b.path && a.fit == b.fit && a.area == b.area && a.clip == b.clip;
}

void PrintTo(const CanvasPart& part, std::ostream* out) {
  const auto rect = [out](const Rect& r) {
    *out << r.left << "," << r.top << " " << r.width << "x" << r.height;
  };
  *out << part.path << " area ";
  rect(part.area);
  *out << " clip ";
  rect(part.clip);
}

}  // namespace dorvane::picture

namespace dorvane::shell {
namespace {

using picture::CanvasPart;

CanvasPart Part(const std::string& path, Rect area, Rect clip) {
  return CanvasPart{path, Fit::kFill, area, clip};
}

// A monitor's own part: placed on it, painting it.
CanvasPart Own(const std::string& path, Rect monitor) {
  return Part(path, monitor, monitor);
}

struct TiledCase {
  const char* name;
  std::vector<CanvasPart> parts;
  Rect box;
  std::vector<CanvasPart> expected;
};

class TiledCanvas : public ::testing::TestWithParam<TiledCase> {};

TEST_P(TiledCanvas, PutsTheOriginAtTheTopLeftAndWrapsWhatLiesBeforeIt) {
  const TiledCase& c = GetParam();
  EXPECT_EQ(TiledCanvasParts(c.parts, c.box, 0, 0), c.expected);
}

// The primary monitor P (the origin's) is 1280x720; its neighbour N 1024x768.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TiledCanvas,
    ::testing::Values(
        TiledCase{"OriginAtTopLeft",
                  {Own("p", {0, 0, 1280, 720}), Own("n", {1280, 0, 1024, 768})},
                  {0, 0, 2304, 768},
                  {Own("p", {0, 0, 1280, 720}), Own("n", {1280, 0, 1024, 768})}},
        // N left of P wraps to the canvas's right side.
        TiledCase{"NeighbourOnTheLeft",
                  {Own("p", {0, 0, 1280, 720}), Own("n", {-1024, 0, 1024, 768})},
                  {-1024, 0, 2304, 768},
                  {Own("p", {0, 0, 1280, 720}), Own("n", {1280, 0, 1024, 768})}},
        // N above P wraps to the bottom.
        TiledCase{"NeighbourAbove",
                  {Own("p", {0, 0, 1280, 720}), Own("n", {0, -768, 1024, 768})},
                  {0, -768, 1280, 1488},
                  {Own("p", {0, 0, 1280, 720}), Own("n", {0, 720, 1024, 768})}},
        // N left of P and 100 rows higher: its top 100 rows lie above the origin and wrap to the
        // bottom, its other rows only to the right.
        TiledCase{
            "NeighbourCutByTheWrap",
            {Own("p", {0, 0, 1280, 720}), Own("n", {-1024, -100, 1024, 768})},
            {-1024, -100, 2304, 820},
            {Own("p", {0, 0, 1280, 720}), Part("n", {1280, -100, 1024, 768}, {1280, 0, 1024, 668}),
             Part("n", {1280, 720, 1024, 768}, {1280, 720, 1024, 100})}},
        // A picture over the whole box keeps its place relative to each monitor's clip.
        TiledCase{"SpanOverTheBox",
                  {Part("s", {-1024, 0, 2304, 768}, {0, 0, 1280, 720}),
                   Part("s", {-1024, 0, 2304, 768}, {-1024, 0, 1024, 768})},
                  {-1024, 0, 2304, 768},
                  {Part("s", {-1024, 0, 2304, 768}, {0, 0, 1280, 720}),
                   Part("s", {1280, 0, 2304, 768}, {1280, 0, 1024, 768})}},
        // Four monitors round the origin: each lands in its own corner of the canvas.
        TiledCase{"MonitorsOnEverySide",
                  {Own("p", {0, 0, 100, 100}), Own("w", {-50, 0, 50, 100}),
                   Own("n", {0, -40, 100, 40}), Own("nw", {-50, -40, 50, 40})},
                  {-50, -40, 150, 140},
                  {Own("p", {0, 0, 100, 100}), Own("w", {100, 0, 50, 100}),
                   Own("n", {0, 100, 100, 40}), Own("nw", {100, 100, 50, 40})}},
        // What lies outside the box is dropped.
        TiledCase{"OutsideTheBox",
                  {Part("p", {0, 0, 200, 100}, {0, 0, 200, 100}), Own("gone", {500, 0, 10, 10})},
                  {0, 0, 100, 100},
                  {Part("p", {0, 0, 200, 100}, {0, 0, 100, 100})}}),
    [](const ::testing::TestParamInfo<TiledCase>& param) { return std::string(param.param.name); });

struct OrderCase {
  const char* name;
  std::vector<Monitor> given;
  std::vector<std::string> expected;
};

class MonitorOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MonitorOrder, LeftToRightThenTopToBottom) {
  std::vector<Monitor> monitors = GetParam().given;
  OrderMonitors(monitors);
  std::vector<std::string> names;
  for (const Monitor& monitor : monitors) names.push_back(monitor.name);
  EXPECT_EQ(names, GetParam().expected);
}

Monitor At(const std::string& name, int left, int top) {
  return Monitor{name, Rect{left, top, 100, 100}, Size{100, 100}};
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MonitorOrder,
    ::testing::Values(OrderCase{"PrimaryOnTheRight", {At("1", 0, 0), At("2", -100, 0)}, {"2", "1"}},
                      OrderCase{
                          "Stacked", {At("low", 0, 100), At("high", 0, -100)}, {"high", "low"}},
                      // The left edge decides before the top.
                      OrderCase{"LeftBeforeTop", {At("a", 50, -500), At("b", 0, 400)}, {"b", "a"}},
                      OrderCase{"SamePlaceKeepsTheSystemsOrder",
                                {At("x", 0, 0), At("y", 0, 0), At("w", -1, 0)},
                                {"w", "x", "y"}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dorvane::shell
