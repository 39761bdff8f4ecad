/*
 * Orders monitors in place by left edge, then top edge. stable_sort keeps ties in their given
 * order.
 */
#include "shell/monitor_order.h"

#include <algorithm>

namespace dorvane::shell {

void OrderMonitors(std::vector<Monitor>& monitors) {
  std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
    if (a.bounds.left != b.bounds.left) return a.bounds.left < b.bounds.left;
    return a.bounds.top < b.bounds.top;
  });
}

}  // namespace dorvane::shell
