// Writing and reading back the items files of the built-in data stream.

#include <cmath>
#include <cstdlib>

#include "tools/support/tool_support.h"

namespace tavix::tools {

namespace {

void CheckStorable(const std::string& item) {
  // The explicit length 3 keeps the NUL in the search set; as a plain C string the set would end
  // after the CR and let NUL bytes through.
  if (item.find_first_of(std::string("\n\r\0", 3)) == std::string::npos) return;
  std::string shown;
  for (char c : item) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\r')
      shown += "\\r";
    else if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  }
  Fail("the item \"" + shown + "\" holds a line end or a NUL byte and cannot be stored");
}

// The size test matters for an item that is one lone quote, whose first and last character are the
// same byte. Without it ItemValue would strip that item to nothing.
bool Enclosed(const std::string& item) {
  return item.size() >= 2 && item.front() == '"' && item.back() == '"';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void AddComment(std::string& text, const std::string& comment) {
  CheckStorable(comment);
  text += "# ";
  text += comment;
  text += '\n';
}

void AddItem(std::string& text, const std::string& item) {
  CheckStorable(item);
  // An item with quotes of its own gets a second pair: "a" is stored as ""a"", and ItemValue takes
  // off just the outer pair, which gives "a" back.
  const bool quoted = !item.empty() && (IsBlank(item.front()) || IsBlank(item.back()) ||
                                        item.front() == '#' || Enclosed(item));
  if (quoted) text += '"';
  text += item;
  if (quoted) text += '"';
  text += '\n';
}

void AddQuotedItem(std::string& text, const std::string& item) {
  CheckStorable(item);
  if (!item.empty()) {
    text += '"';
    text += item;
    text += '"';
  }
  text += '\n';
}

// Items are appended, so the caller's vector should start empty; when a NUL byte stops the
// reading, the items before it stay in the vector.
bool ReadStoredItems(const std::string& path, std::vector<std::string>& items,
                     std::string& error) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  std::size_t pos = 0;
  long line = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    // A last line without LF still counts as an item, while a final LF adds none: "a\n\n" gives
    // "a" and one empty item.
    if (end == std::string::npos) end = bytes.size();
    std::string item = bytes.substr(pos, end - pos);
    pos = end + 1;
    // Comment lines are counted too, so the number in the message is the line of the file and not
    // the index of the item.
    ++line;
    if (!item.empty() && item.back() == '\r') item.pop_back();
    // Comments are skipped before the NUL test, so a NUL byte inside one is no error.
    if (!item.empty() && item[0] == '#') continue;
    if (item.find('\0') != std::string::npos) {
      error = path + ":" + std::to_string(line) + ": an item cannot hold a NUL byte";
      return false;
    }
    items.push_back(std::move(item));
  }
  return true;
}

std::string ItemValue(const std::string& stored) {
  return Enclosed(stored) ? stored.substr(1, stored.size() - 2) : stored;
}

std::vector<std::string> ReadItems(const std::string& path) {
  std::vector<std::string> items;
  std::string error;
  if (!ReadStoredItems(path, items, error)) Fail(error);
  for (std::string& item : items) item = ItemValue(item);
  return items;
}

std::vector<std::string> ReadItems(const std::string& path, std::size_t expected,
                                   const std::string& source) {
  std::vector<std::string> items = ReadItems(path);
  if (items.size() != expected)
    Fail(path + " holds " + std::to_string(items.size()) + " items, expected " +
         std::to_string(expected) + " (made from " + source + ")");
  return items;
}

// Checks the whole text by hand before strtod sees it, since strtod alone would also take leading
// blanks, "nan" or hexadecimal. On false, value is left untouched.
bool ParseNumberItem(const std::string& item, double& value) {
  std::size_t i = 0;
  const std::size_t n = item.size();
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < n && item[i] >= '0' && item[i] <= '9') ++i;
    return i - start;
  };
  if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < n && item[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "", "-" and "."
  // fail.
  if (mantissa == 0) return false;
  std::string text = item;
  if (i < n && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
    // strtod does not know the D exponent, so the copy gets an E: "-1.5D+03" becomes "-1.5E+03",
    // which is -1500.
    text[i] = 'E';
    ++i;
    if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != n) return false;
  const double v = std::strtod(text.c_str(), nullptr);
  // A well-formed number can still overflow: "1E999" gives infinity and is refused here.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

double NumberItem(const std::string& item, const std::string& where) {
  double value = 0.0;
  if (!ParseNumberItem(item, value)) Fail(where + ": \"" + item + "\" is not a number");
  return value;
}

std::vector<double> ReadNumberItems(const std::string& path, std::size_t expected,
                                    const std::string& source) {
  const std::vector<std::string> items = ReadItems(path, expected, source);
  std::vector<double> values;
  values.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    double v = 0.0;
    // The number in the message counts items from 1, with comment lines left out, so it can be
    // smaller than the line number.
    if (!ParseNumberItem(items[i], v))
      Fail(path + " item " + std::to_string(i + 1) + " \"" + items[i] +
           "\" is not a number (made from " + source + ")");
    values.push_back(v);
  }
  return values;
}

}  // namespace tavix::tools
