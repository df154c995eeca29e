#include "demo/b.h"
