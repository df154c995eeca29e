#pragma once

#include "demo/c.h"
