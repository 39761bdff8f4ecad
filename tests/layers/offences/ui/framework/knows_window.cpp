#include "ui/main_window.h"
#include "ui/framework/form.h"
