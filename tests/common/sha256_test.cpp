// SHA-256 against the examples of FIPS 180-4, by the processor's instructions where Sha256Hex
// takes them and by the portable code, and the two against each other on every length around
// the block and padding boundaries.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/sha256.h"

namespace tavix {
namespace {

struct Example {
  std::string message;
  const char* digest;
};

std::vector<Example> Examples() {
  return {{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
          {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
          {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
           "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
          {std::string(1000000, 'a'),
           "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}};
}

TEST(Sha256, StandardExamples) {
  for (const Example& e : Examples()) {
    EXPECT_EQ(Sha256Hex(e.message), e.digest) << e.message.size() << " bytes";
    EXPECT_EQ(Sha256HexPortable(e.message.data(), e.message.size()), e.digest)
        << e.message.size() << " bytes";
  }
}

TEST(Sha256, InstructionsAgreeWithThePortableCode) {
  if (!Sha256ByInstructions()) GTEST_SKIP() << "this processor has no SHA instructions";
  std::vector<unsigned char> bytes(70000);
  std::uint32_t x = 2463534242u;
  for (unsigned char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<unsigned char>(x);
  }
  for (std::size_t n = 0; n <= 300; ++n)
    ASSERT_EQ(Sha256Hex(bytes.data(), n), Sha256HexPortable(bytes.data(), n)) << n << " bytes";
  EXPECT_EQ(Sha256Hex(bytes.data(), bytes.size()), Sha256HexPortable(bytes.data(), bytes.size()));
}

}  // namespace
}  // namespace tavix
