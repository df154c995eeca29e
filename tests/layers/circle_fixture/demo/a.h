// A small folder whose files include each other in a circle: a.cpp -> b.h -> c.cpp -> a.h
// (d.h includes a.h but lies outside the circle).
#pragma once
