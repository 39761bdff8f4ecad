#include "ui/framework/busy_cursor.h"

#include "ui/framework/backend/backend.h"

namespace dorvane::ui {
namespace {
int depth = 0;  // the message loop runs on one thread
}  // namespace

BusyCursor::BusyCursor() {
  if (depth++ == 0) backend::CurrentBackend().SetBusy(true);
}

BusyCursor::~BusyCursor() {
  if (--depth == 0) backend::CurrentBackend().SetBusy(false);
}

}  // namespace dorvane::ui
