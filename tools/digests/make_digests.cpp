// "digests.txt": the SHA-256 digest of every data file the build made for the program directory,
// one line per file in the form of the sha256sum program ("<64 hex digits>  <file name>"), sorted
// by name. The program checks a file against its line when it loads it.
//   make_digests <digests file> <data file>...

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/sha256.h"
#include "tools/support/tool_support.h"

using namespace tavix::tools;

int main(int argc, char** argv) {
  StartTool("make_digests");
  if (argc < 3) Fail("usage: make_digests <digests file> <data file>...");
  std::vector<std::pair<std::string, std::string>> lines;
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) Fail("cannot read " + path);
    if (bytes.empty()) Fail(path + " is empty");
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find_first_of(" \t\r\n") != std::string::npos) Fail("the file name \"" + name + "\" holds a blank");
    lines.emplace_back(name, tavix::Sha256Hex(bytes));
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const auto& [name, digest] : lines) text += digest + "  " + name + "\n";
  PendingOutput out(argv[1]);
  out.Write(text);
  if (out.ReadBack(text.size()) != text) Fail("the digests read back differently from " + out.Temporary());
  out.Commit();
  return 0;
}
