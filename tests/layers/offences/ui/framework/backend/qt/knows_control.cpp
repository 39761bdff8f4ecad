#include "ui/framework/control.h"
