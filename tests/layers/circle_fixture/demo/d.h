#pragma once

#include "demo/a.h"
