// Joins the blocks of the built-in data stream into one C++ source.
//
//   tavix_stream_compiler <output .cpp> <name>=<items file> ...
//
// Every block named on the command line must be a known block with exactly its fixed item count;
// every hand-written block must be given. The blocks are written in their fixed order whatever the
// order of the arguments; a block not given is absent and has no items. The output holds the
// items, each ended by a NUL byte, then the closing empty items; the byte offset of every item and
// the number at its start (as the reader takes it, tables/stream_numbers.h); and the item index of
// the start of every block. On any error nothing is written and the program exits with status 1.
//
// The items files are read with the tools' items rules (tools/support/tool_support.h), and the
// items are stored as read: the loader removes enclosing quotes.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tables/stream_layout.h"
#include "tables/stream_numbers.h"
#include "tools/support/tool_support.h"

namespace {

using namespace tavix::tools;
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

// The number at the start of an item as a C++ literal that gives it exactly.
std::string NumberLiteral(std::string_view item) {
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
    item = item.substr(1, item.size() - 2);
  const double x = tavix::StreamItemNumber<double>(item);
  if (std::isinf(x)) return x < 0 ? "-kInfinity" : "kInfinity";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

std::string Source(const std::vector<Block>& blocks) {
  std::string out;
  out +=
      "// Made by the build from the blocks of the built-in data stream; not to be edited.\n"
      "#include <cstdint>\n"
      "#include <limits>\n\n"
      "#include \"tables/data_stream.h\"\n\n"
      "namespace tavix {\n\n"
      "namespace {\n"
      "constexpr double kInfinity = std::numeric_limits<double>::infinity();\n"
      "}  // namespace\n\n"
      "extern const char dataStreamBytes[] =\n";
  std::size_t bytes = 0;
  std::vector<std::size_t> starts;
  std::vector<std::string> numbers;
  std::string line = "\"";
  auto flush = [&] {
    line += "\"\n";
    out += line;
    line = "\"";
  };
  auto emit = [&](const std::string& item) {
    starts.push_back(bytes);
    numbers.push_back(NumberLiteral(item));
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
  out += "extern const long dataStreamItems = " + std::to_string(starts.size()) + ";\n\n";
  starts.push_back(bytes);
  if (bytes > 0xFFFFFFFFu)
    Fail("the stream's " + std::to_string(bytes) + " bytes pass the reach of its offsets");
  // Lines of about 100 characters.
  auto list = [&out](const char* declaration, const std::vector<std::string>& values) {
    out += declaration;
    out += " = {\n";
    std::string row = "   ";
    for (const std::string& v : values) {
      row += " " + v + ",";
      if (row.size() > 96) {
        out += row + "\n";
        row = "   ";
      }
    }
    if (row.size() > 3) out += row + "\n";
    out += "};\n\n";
  };
  std::vector<std::string> offsets;
  for (std::size_t start : starts) offsets.push_back(std::to_string(start));
  list("extern const std::uint32_t dataStreamItemStart[]", offsets);
  list("extern const double dataStreamNumbers[]", numbers);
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
  StartTool("tavix_stream_compiler");
  if (argc < 2) {
    std::cerr << "usage: tavix_stream_compiler <output .cpp> <name>=<items file> ...\n";
    return 1;
  }
  const std::string output = argv[1];
  std::vector<Block> blocks(dataBlockCount);
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      Fault("stream block argument '" + arg + "'", "not <name>=<items file>");
      continue;
    }
    const std::string name = arg.substr(0, eq);
    const std::string file = arg.substr(eq + 1);
    const std::string what = "stream block '" + name + "'";
    const int index = BlockIndex(name);
    if (index < 0) {
      Fault(what, "unknown (" + file + ")");
      continue;
    }
    Block& block = blocks[index];
    if (block.given) {
      Fault(what, "given twice (" + block.file + ", " + file + ")");
      continue;
    }
    block.given = true;
    block.file = file;
    std::string error;
    if (!ReadStoredItems(file, block.items, error)) {
      Fault(what, error);
      continue;
    }
    const long expected = dataBlockLayout[index].items;
    if (static_cast<long>(block.items.size()) != expected)
      Fault(what, file + " holds " + std::to_string(block.items.size()) + " items, expected " +
                      std::to_string(expected));
  }
  for (int i = 0; i < dataBlockCount; ++i)
    if (dataBlockLayout[i].handWritten && !blocks[i].given)
      Fault(std::string("stream block '") + dataBlockLayout[i].name + "'", "missing");
  if (FaultCount() > 0) {
    std::remove(output.c_str());
    StopOnFaults();
  }

  PendingOutput pending(output);
  pending.Write(Source(blocks));
  pending.Commit();
  return 0;
}
