// make_minorbodies: the data of the minor bodies, made at build time.
//
//   make_minorbodies elements <ephemeris folder> <minor_planets.items>
//       osculating elements of Ceres, Pallas, Juno and Vesta for the built-in data stream
//   make_minorbodies tables <ephemeris folder> <body table .csv> <long.fle> <asteroid.fle>
//       integrated positions of bodies 11..92 and 103..106
//   make_minorbodies lists <minor-body source folder> <named.dat> <distant.dat>
//       the element lists of named and of distant minor bodies
//
// Each output is checked before it replaces the file of the same name; a fault ends the program
// with a message naming the source and exit code 1.

#include <swephexp.h>

#include <algorithm>
#include <string>
#include <thread>

#include "tools/minorbodies/builtin_elements.h"
#include "tools/minorbodies/coordinate_tables.h"
#include "tools/minorbodies/element_lists.h"
#include "tools/minorbodies/sources.h"

using namespace tavix::minorbodies;

int main(int argc, char** argv) {
  tavix::tools::StartTool("make_minorbodies");
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "elements" && argc == 4) {
    OpenEphemeris(argv[2]);
    MakeBuiltinElements(argv[3]);
  } else if (command == "tables" && argc == 6) {
    OpenEphemeris(argv[2]);
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    MakeCoordinateTables(argv[3], argv[4], argv[5], threads);
  } else if (command == "lists" && argc == 5) {
    MakeElementLists(argv[2], argv[3], argv[4]);
  } else {
    Fail(
        "usage: make_minorbodies elements <ephemeris folder> <items file> | tables <ephemeris "
        "folder> <body table> <long.fle> <asteroid.fle> | lists <source folder> <named.dat> "
        "<distant.dat>");
  }
  swe_close();
  return 0;
}
