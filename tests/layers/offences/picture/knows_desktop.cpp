#include "shell/linux/wallpaper.h"
