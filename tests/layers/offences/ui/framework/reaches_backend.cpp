#include "ui/framework/backend/null/null_backend.h"
