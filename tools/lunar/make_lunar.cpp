// Makes the lunar blocks of the built-in data stream.
//
// Usage:
//   make_lunar series <ELP/MPP02 folder> <Swiss Ephemeris folder> <output items file>
//   make_lunar rates <Swiss Ephemeris folder> <output items file>
//
// "series" truncates the ELP/MPP02 series into the main and further lunar terms and checks the
// result against the Swiss Ephemeris Moon; "rates" fits the rate terms of the true node and the
// osculating apogee to the Swiss Ephemeris. Each output is written under a temporary name, read
// back as the stream reader reads it, checked, and only then renamed.

#include <swephexp.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/lunar/lunar_tool.h"

namespace tavix::lunar {

namespace {

std::filesystem::path pendingFile;
std::string ephemerisFolder;

}  // namespace

void Fail(const std::string& message) {
  std::cerr << "make_lunar: " << message << '\n';
  if (!pendingFile.empty()) {
    std::error_code ignored;
    std::filesystem::remove(pendingFile, ignored);
  }
  std::exit(1);
}

void AddComment(std::string& text, const std::string& comment) {
  text += "# ";
  text += comment;
  text += '\n';
}

void AddItem(std::string& text, const std::string& item) {
  // Items written here are numbers: they never need quotes and never start with "#".
  if (item.empty() || item.front() == '#' || item.front() == '"' || item.front() == ' ' ||
      item.back() == ' ' || item.find('\n') != std::string::npos)
    Fail("internal: item \"" + item + "\" cannot be written unquoted");
  text += item;
  text += '\n';
}

std::filesystem::path WritePending(const std::filesystem::path& output, const std::string& text) {
  std::filesystem::path temporary = output;
  temporary += ".part";
  pendingFile = temporary;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) Fail("cannot write " + temporary.string());
  return temporary;
}

void CommitOutput(const std::filesystem::path& pending, const std::filesystem::path& output) {
  std::error_code renameError;
  std::filesystem::rename(pending, output, renameError);
  if (renameError) Fail("cannot write " + output.string() + ": " + renameError.message());
  pendingFile.clear();
}

std::vector<std::string> ReadItems(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("cannot read " + file.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!bytes.empty() && bytes.back() != '\n') Fail(file.string() + ": the last line has no LF");
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.front() == '#') continue;
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
      line = line.substr(1, line.size() - 2);
    items.push_back(line);
  }
  return items;
}

double ItemNumber(const std::string& item, const std::string& where) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i]))) ++i;
    return i - from;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  bool valid = digits() > 0;
  if (valid && i < item.size() && item[i] == '.') {
    ++i;
    digits();
  }
  std::string text = item;
  if (valid && i < item.size() && (item[i] == 'E' || item[i] == 'D')) {
    text[i] = 'E';
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    valid = digits() > 0;
  }
  if (!valid || i != item.size()) Fail(where + ": \"" + item + "\" is not a number");
  return std::strtod(text.c_str(), nullptr);
}

void UseEphemeris(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) Fail("no Swiss Ephemeris folder " + folder);
  ephemerisFolder = folder;
  std::vector<char> path(folder.begin(), folder.end());
  path.push_back('\0');
  swe_set_ephe_path(path.data());
}

const std::string& EphemerisFolder() { return ephemerisFolder; }

void EphemerisCalc(double jd, int body, int flags, double result[6]) {
  char error[AS_MAXCH] = "";
  const int returned = swe_calc(jd, body, flags | SEFLG_SWIEPH, result, error);
  char when[80];
  std::snprintf(when, sizeof when, "body %d at JD %.5f", body, jd);
  if (returned < 0)
    Fail(std::string(when) + ": " + error + " (ephemeris files in " + ephemerisFolder + ")");
  if ((returned & SEFLG_SWIEPH) == 0)
    Fail(std::string(when) + ": the ephemeris files in " + ephemerisFolder +
         " do not cover this date (the library fell back to its analytical theory)");
}

}  // namespace tavix::lunar

int main(int argc, char** argv) {
  using namespace tavix::lunar;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "series" && argc == 5) {
    UseEphemeris(argv[3]);
    MakeLunarSeries(argv[2], argv[4]);
  } else if (mode == "rates" && argc == 4) {
    UseEphemeris(argv[2]);
    MakeRateTerms(argv[3]);
  } else {
    Fail(
        "usage: make_lunar series <ELP/MPP02 folder> <Swiss Ephemeris folder> <output>\n"
        "       make_lunar rates <Swiss Ephemeris folder> <output>");
  }
  swe_close();
  return 0;
}
