#include "shell/system_shell.h"
