// Joins the blocks of the built-in data stream into one C++ source.
//
//   tavix_stream_compiler <output .cpp> <name>=<items file> ...
//
// Every block named on the command line must be a known block with exactly its fixed item count;
// every hand-written block must be given. The blocks are written in their fixed order whatever the
// order of the arguments; a block not given is absent and has no items. The output holds the
// items, each ended by a NUL byte, then the closing empty items, and the item index of the start
// of every block. On any error nothing is written and the program exits with status 1.
//
// Items file: one item per line, its bytes stored as they stand (no code page conversion); a
// trailing CR is dropped; an empty line is the empty item; a line starting with '#' is a comment.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tables/stream_layout.h"

namespace {

using tavix::dataBlockCount;
using tavix::dataBlockLayout;

struct Block {
  std::string file;
  std::vector<std::string> items;
  bool given = false;
};

int BlockIndex(const std::string& name) {
  for (int i = 0; i < dataBlockCount; ++i)
    if (name == dataBlockLayout[i].name) return i;
  return -1;
}

bool ReadItems(const std::string& path, std::vector<std::string>& items, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  const std::string bytes = all.str();
  std::size_t pos = 0;
  long line = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string item = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (!item.empty() && item.back() == '\r') item.pop_back();
    if (!item.empty() && item[0] == '#') continue;
    if (item.find('\0') != std::string::npos) {
      error = path + ":" + std::to_string(line) + ": an item cannot hold a NUL byte";
      return false;
    }
    items.push_back(std::move(item));
  }
  return true;
}

// One byte inside a C++ string literal.
void AppendEscaped(std::string& out, unsigned char c) {
  if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '?') {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\%03o", c);
    out += buf;
  } else {
    out += static_cast<char>(c);
  }
}

std::string Source(const std::vector<Block>& blocks) {
  std::string out;
  out +=
      "// Made by the build from the blocks of the built-in data stream; not to be edited.\n"
      "#include \"tables/data_stream.h\"\n\n"
      "namespace tavix {\n\n"
      "extern const char dataStreamBytes[] =\n";
  std::size_t bytes = 0;
  std::string line = "\"";
  auto flush = [&] {
    line += "\"\n";
    out += line;
    line = "\"";
  };
  auto emit = [&](const std::string& item) {
    for (unsigned char c : item) AppendEscaped(line, c);
    line += "\\000";
    bytes += item.size() + 1;
    if (line.size() > 100) flush();
  };
  for (const Block& b : blocks)
    for (const std::string& item : b.items) emit(item);
  for (int i = 0; i < tavix::dataStreamClosingItems; ++i) emit("");
  if (line.size() > 1) flush();
  out += ";\n\n";
  out += "extern const std::size_t dataStreamSize = " + std::to_string(bytes) + ";\n\n";
  out += "extern const long dataStreamBlockStart[dataBlockCount + 1] = {\n";
  long start = 0;
  for (int i = 0; i < dataBlockCount; ++i) {
    out += "    " + std::to_string(start) + ",  // " + dataBlockLayout[i].name + "\n";
    start += static_cast<long>(blocks[i].items.size());
  }
  out += "    " + std::to_string(start) + "};\n\n}  // namespace tavix\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: tavix_stream_compiler <output .cpp> <name>=<items file> ...\n";
    return 1;
  }
  const std::string output = argv[1];
  std::vector<Block> blocks(dataBlockCount);
  bool failed = false;
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::cerr << "stream block argument '" << arg << "' is not <name>=<items file>\n";
      failed = true;
      continue;
    }
    const std::string name = arg.substr(0, eq);
    const std::string file = arg.substr(eq + 1);
    const int index = BlockIndex(name);
    if (index < 0) {
      std::cerr << "unknown stream block '" << name << "' (" << file << ")\n";
      failed = true;
      continue;
    }
    Block& block = blocks[index];
    if (block.given) {
      std::cerr << "stream block '" << name << "' given twice (" << block.file << ", " << file
                << ")\n";
      failed = true;
      continue;
    }
    block.given = true;
    block.file = file;
    std::string error;
    if (!ReadItems(file, block.items, error)) {
      std::cerr << "stream block '" << name << "': " << error << "\n";
      failed = true;
      continue;
    }
    const long expected = dataBlockLayout[index].items;
    if (static_cast<long>(block.items.size()) != expected) {
      std::cerr << "stream block '" << name << "' (" << file << ") holds " << block.items.size()
                << " items, expected " << expected << "\n";
      failed = true;
    }
  }
  for (int i = 0; i < dataBlockCount; ++i)
    if (dataBlockLayout[i].handWritten && !blocks[i].given) {
      std::cerr << "stream block '" << dataBlockLayout[i].name << "' is missing\n";
      failed = true;
    }
  if (failed) {
    std::remove(output.c_str());
    return 1;
  }

  const std::string source = Source(blocks);
  const std::string temp = output + ".tmp-stream";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
      std::cerr << "cannot write " << temp << "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::cerr << "cannot write " << output << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
