// The configuration file "tavix.cgf", read once at start.
#pragma once

#include <string>

namespace tavix {

// Sets the caption, the program directory and the option globals from "tavix.cgf"; a missing
// file or one of fewer than 14 lines ends the program with the installation alert, a numeric item
// that is not finite or outside its values with an alert that names its line.
void ReadConfiguration();
// Reads the configuration from a file of that path into the option globals; false, with nothing
// set, when it is missing, too short or holds a bad number (then `badLine`, when given, is its
// line; 0 otherwise).
bool ReadConfigurationFile(const std::string& path, int* badLine = nullptr);
// True when the path names an existing directory.
bool PathExists(const std::string& path);

// The maker's web page and e-mail address of the Info menu (optional items 18 and 19).
extern std::string homepageAddress;
extern std::string emailAddress;

}  // namespace tavix
