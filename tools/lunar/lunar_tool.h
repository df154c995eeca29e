// Shared parts of make_lunar: failure reporting, the item files of the built-in data stream, and
// the Swiss Ephemeris set-up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavix::lunar {

// Prints "make_lunar: <message>", removes the half-written output, exits with status 1.
[[noreturn]] void Fail(const std::string& message);

// Item file text: one item per line, LF line ends, "#" lines are comments.
void AddComment(std::string& text, const std::string& comment);
void AddItem(std::string& text, const std::string& item);

// Writes the text beside `output` under a temporary name that Fail removes; CommitOutput then
// renames it to `output`.
std::filesystem::path WritePending(const std::filesystem::path& output, const std::string& text);
void CommitOutput(const std::filesystem::path& pending, const std::filesystem::path& output);

// Items of an item file as the stream reader takes them: comments skipped, surrounding double
// quotes removed, an empty line the empty item.
std::vector<std::string> ReadItems(const std::filesystem::path& file);

// The value of a number item: optional sign, digits, an optional decimal point and fraction, an
// optional exponent introduced by the letter E or D. Anything else fails, naming `where`.
double ItemNumber(const std::string& item, const std::string& where);

// Sets the ephemeris folder; fails when it does not exist.
void UseEphemeris(const std::string& folder);
const std::string& EphemerisFolder();
// swe_calc in dynamical time; fails when the ephemeris files do not cover `jd`.
void EphemerisCalc(double jd, int body, int flags, double result[6]);

// The two jobs of the tool.
void MakeLunarSeries(const std::string& elpFolder, const std::filesystem::path& output);
void MakeRateTerms(const std::filesystem::path& output);

}  // namespace tavix::lunar
