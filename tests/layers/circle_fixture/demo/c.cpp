#include "demo/c.h"

#include "demo/a.h"
