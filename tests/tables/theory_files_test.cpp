// The theory files: both required files must be there at their exact sizes, the second series
// file is taken only at its exact size; blocks the build left out leave their tables at zero.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <numbers>
#include <vector>

#include "tables/tables.h"
#include "tests/tables/test_support.h"

namespace {

using namespace tavix;
using tables_test::TempFolder;
namespace fs = std::filesystem;

struct FileSetup {
  const char* what;
  long vsop87Bytes;   // -1: no file
  long plutonBytes;
};

void WriteSized(const fs::path& path, long bytes) {
  if (bytes >= 0) tables_test::WriteBytes(path, std::vector<unsigned char>(bytes, 0));
}

TEST(TheoryFiles, MissingOrMisSizedRequiredFileIsFatal) {
  const long v = tables_test::kVsop87Doubles * 8;
  const long p = tables_test::kPlutonIntegers * 4;
  const FileSetup cases[] = {
      {"no vsopm.fle", -1, p},       {"vsopm.fle empty", 0, p},
      {"vsopm.fle short", v - 8, p}, {"vsopm.fle long", v + 8, p},
      {"no pluton.fle", v, -1},      {"pluton.fle short", v, p - 4},
      {"pluton.fle long", v, p + 4}, {"neither file", -1, -1},
  };
  for (const FileSetup& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteSized(folder.Path() / "vsopm.fle", c.vsop87Bytes);
    WriteSized(folder.Path() / "pluton.fle", c.plutonBytes);
    tables_test::WriteDigests(folder.Path());
    programDirectory = folder.Directory();
    EXPECT_FALSE(LoadTheoryFilesAndTables());
  }
  // A folder in place of the file is no file.
  TempFolder folder;
  tables_test::WriteRequiredTheoryFiles(folder);
  fs::remove(folder.Path() / "pluton.fle");
  fs::create_directory(folder.Path() / "pluton.fle");
  programDirectory = folder.Directory();
  EXPECT_FALSE(LoadTheoryFilesAndTables());
}

// Files of the right size whose bytes are not those the build made: each is found at start-up
// (the caller's installation alert) instead of giving Sun..Mars at 0 Aries or rows of NaN. Only
// regular files are opened: a named pipe does not hold the program.
TEST(TheoryFiles, DamagedRequiredFilesAreFoundByTheirDigests) {
  const struct {
    const char* what;
    void (*damage)(const fs::path& folder);
  } cases[] = {
      {"vsopm.fle zero-filled", [](const fs::path& f) {
         tables_test::WriteBytes(f / "vsopm.fle", std::vector<unsigned char>(tables_test::kVsop87Doubles * 8, 0));
       }},
      {"pluton.fle random", [](const fs::path& f) {
         std::vector<unsigned char> b(tables_test::kPlutonIntegers * 4);
         unsigned x = 12345;
         for (auto& c : b) c = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 16);
         tables_test::WriteBytes(f / "pluton.fle", b);
       }},
      {"one byte changed", [](const fs::path& f) {
         std::fstream io(f / "vsopm.fle", std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(1000);
         io.put('\x7f');
       }},
      {"no digests file", [](const fs::path& f) { fs::remove(f / "digests.txt"); }},
      {"digests file without vsopm.fle", [](const fs::path& f) {
         std::ifstream in(f / "digests.txt");
         std::string keep, line;
         while (std::getline(in, line))
           if (line.find("vsopm.fle") == std::string::npos) keep += line + "\n";
         in.close();
         std::ofstream(f / "digests.txt") << keep;
       }},
      {"digests of the two files swapped", [](const fs::path& f) {
         std::ifstream in(f / "digests.txt");
         std::string a, b;
         std::getline(in, a);
         std::getline(in, b);
         in.close();
         std::ofstream(f / "digests.txt") << b.substr(0, 64) << a.substr(64) << "\n" << a.substr(0, 64) << b.substr(64) << "\n";
       }},
      {"pluton.fle a named pipe", [](const fs::path& f) {
         fs::remove(f / "pluton.fle");
         ASSERT_EQ(::mkfifo((f / "pluton.fle").c_str(), 0644), 0);
       }},
      {"digests.txt a named pipe", [](const fs::path& f) {
         fs::remove(f / "digests.txt");
         ASSERT_EQ(::mkfifo((f / "digests.txt").c_str(), 0644), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    tables_test::WriteRequiredTheoryFiles(folder);
    c.damage(folder.Path());
    programDirectory = folder.Directory();
    EXPECT_FALSE(LoadTheoryFilesAndTables());
    // A refused file leaves its table at zero, never half loaded.
    EXPECT_EQ(vsop87Coefficients(1) == 0 || plutonTable(1) == 0, true);
  }
}

// The files are read straight into their tables: a file whose digest does not match leaves none
// of its bytes there, also over a table that held the data of an earlier load.
TEST(TheoryFiles, ADamagedFileLeavesNoneOfItsBytesInItsTable) {
  const auto nonZero = [](const auto& table) {
    std::size_t n = 0;
    for (std::size_t i = 1; i < table.size(); ++i) n += table.data()[i] != 0;
    return n;
  };
  for (const char* name : {"vsopm.fle", "pluton.fle"}) {
    SCOPED_TRACE(name);
    TempFolder folder;
    tables_test::WriteRequiredTheoryFiles(folder);
    programDirectory = folder.Directory();
    ASSERT_TRUE(LoadTheoryFilesAndTables());
    ASSERT_GT(nonZero(vsop87Coefficients), 0u);
    ASSERT_GT(nonZero(plutonTable), 0u);
    {
      std::fstream io(folder.Path() / name, std::ios::in | std::ios::out | std::ios::binary);
      io.seekp(4000);
      io.put('\x7f');
    }
    EXPECT_FALSE(LoadTheoryFilesAndTables());
    EXPECT_EQ(std::string(name) == "vsopm.fle" ? nonZero(vsop87Coefficients) : nonZero(plutonTable),
              0u);
  }
}

// The pages of a block of memory that are resident (wholly inside the block; mincore).
std::size_t ResidentPages(const void* start, std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto a = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
  const auto b = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
  if (b <= a) return 0;
  std::vector<unsigned char> flags((b - a) / page);
  if (::mincore(reinterpret_cast<void*>(a), b - a, flags.data()) != 0) return flags.size();
  std::size_t resident = 0;
  for (unsigned char f : flags) resident += f & 1;
  return resident;
}

TEST(TheoryFiles, LoadsWholeFilesAndTheOptionalOneOnlyAtItsSize) {
  TempFolder folder;
  tables_test::WriteRequiredTheoryFiles(folder);
  programDirectory = folder.Directory();

  // Without the second series file the program starts all the same, and its table of 13.4 MB
  // stays untouched: no page of it is made resident by clearing what is zero already.
  ASSERT_TRUE(LoadTheoryFilesAndTables());
  EXPECT_EQ(ResidentPages(vsop2000Coefficients.data() + 1, sizeof(double) * 1670328), 0u);
  EXPECT_EQ(vsop87Coefficients(1), 1.25);
  EXPECT_EQ(vsop87Coefficients(2), 2.25);
  EXPECT_EQ(vsop87Coefficients(137496), 137496.25);
  EXPECT_EQ(vsop87Coefficients(0), 0.0);
  EXPECT_EQ(plutonTable(1), -1);
  EXPECT_EQ(plutonTable(264135), -264135);
  EXPECT_FALSE(vsop2000Loaded);

  // One of another size counts as absent.
  tables_test::WriteDoubleFile(folder.Path() / "vsop2000.fle", tables_test::kVsop2000Doubles - 1);
  LoadTheoryFilesAndTables();
  EXPECT_FALSE(vsop2000Loaded);
  EXPECT_EQ(vsop2000Coefficients(1), 0.0);

  tables_test::WriteDoubleFile(folder.Path() / "vsop2000.fle", tables_test::kVsop2000Doubles);
  LoadTheoryFilesAndTables();
  EXPECT_TRUE(vsop2000Loaded);
  EXPECT_EQ(vsop2000Coefficients(1), 1.25);
  EXPECT_EQ(vsop2000Coefficients(1670328), 1670328.25);

  // The first element of a block is the first value of the file, the bytes taken little-endian.
  tables_test::WriteBytes(folder.Path() / "pluton.fle", [] {
    std::vector<unsigned char> b(tables_test::kPlutonIntegers * 4, 0);
    b[0] = 0x01; b[1] = 0x02; b[2] = 0x03; b[3] = 0x84;
    return b;
  }());
  tables_test::WriteDigests(folder.Path());
  ASSERT_TRUE(LoadTheoryFilesAndTables());
  EXPECT_EQ(plutonTable(1), static_cast<std::int32_t>(0x84030201u));
  EXPECT_EQ(plutonTable(2), 0);
}

// The generated blocks of the program's stream: an absent one leaves its table at zero; a present
// one is loaded into the layout its users rely on. (Their content is checked where they are
// made.)
TEST(TheoryFiles, CataloguesAndSeriesTablesFromTheProgramsStream) {
  TempFolder folder;
  tables_test::WriteRequiredTheoryFiles(folder);
  programDirectory = folder.Directory();
  LoadTheoryFilesAndTables();

  EXPECT_EQ(asteroidNumbers(0), 0);
  for (int i = 1; i <= 3707; ++i) ASSERT_EQ(asteroidNumbers(i), i);
  if (RestorePointItems(DataBlock::AsteroidNumbers) > 0) {
    for (int i = 3708; i <= 17501; ++i) ASSERT_GT(asteroidNumbers(i), asteroidNumbers(i - 1)) << i;
  } else {
    EXPECT_EQ(asteroidNumbers(3708), 0);
    EXPECT_EQ(asteroidNumbers(17501), 0);
  }

  if (RestorePointItems(DataBlock::MinorPlanets) > 0) {
    // a, M, e, perihelion, i, node in millionths: Ceres near a = 2.77 AU, e = 0.08, i = 10.6
    // degrees, and Vesta (the fourth block) near a = 2.36 AU, over the whole span.
    for (int block = 0; block < 4; ++block)
      for (int k = 0; k < 1461; ++k) {
        const int first = block * 8766 + k * 6 + 1;
        const double a = minorPlanetElements(first) / 1e6;
        const double e = minorPlanetElements(first + 2) / 1e6;
        ASSERT_TRUE(a > 2.2 && a < 2.9) << block << " " << k << " a " << a;
        ASSERT_TRUE(e > 0.05 && e < 0.35) << block << " " << k << " e " << e;
        for (int j : {1, 3, 4, 5}) {
          const double angle = minorPlanetElements(first + j) / 1e6;
          ASSERT_TRUE(angle >= 0 && angle < 360) << block << " " << k << " " << j;
        }
      }
    EXPECT_NEAR(minorPlanetElements(5) / 1e6, 10.6, 0.1);
  } else {
    EXPECT_EQ(minorPlanetElements(1), 0);
  }

  if (RestorePointItems(DataBlock::Stars) > 0) {
    for (int s = 1; s <= 1078; ++s) {
      const StarRecord& star = starCatalogue(s);
      ASSERT_TRUE(star.rightAscension >= 0 && star.rightAscension < 24) << s;
      ASSERT_TRUE(star.declination >= -90 && star.declination <= 90) << s;
      if (s > 1) {
        ASSERT_GE(star.rightAscension, starCatalogue(s - 1).rightAscension) << s;
      }
      ASSERT_EQ(std::string(star.name).size(), 21u) << s;
      ASSERT_NE(star.name[0], ' ') << s;
    }
  } else {
    EXPECT_EQ(starCatalogue(1).rightAscension, 0.0);
    EXPECT_EQ(starCatalogue(1).name[0], '\0');
  }

  if (RestorePointItems(DataBlock::ConstellationBoundaries) > 0) {
    EXPECT_EQ(constellationBoundaries(1).raLow, 0.0);
    EXPECT_EQ(constellationBoundaries(1).raHigh, 360.0);
    EXPECT_EQ(std::string(constellationBoundaries(1).abbrev), "UMi");
    EXPECT_EQ(constellationBoundaries(357).decLow, -90.0);
    EXPECT_EQ(std::string(constellationBoundaries(357).abbrev), "Oct");
    for (int r = 2; r <= 357; ++r)
      ASSERT_LE(constellationBoundaries(r).decLow, constellationBoundaries(r - 1).decLow) << r;
  } else {
    EXPECT_EQ(constellationBoundaries(1).raHigh, 0.0);
  }

  if (RestorePointItems(DataBlock::DegreeSymbols) == 0) {
    EXPECT_EQ(degreeSymbolTexts(1, 1), "");
  }

  if (RestorePointItems(DataBlock::LunarSeries) > 0) {
    // The largest term of the longitude: l, about 22639.6 arcseconds.
    EXPECT_EQ(lunarMainTerms(1, 3), 1.0);
    EXPECT_NEAR(lunarMainTerms(1, 5), 22639.55, 0.1);
  } else {
    EXPECT_EQ(lunarMainTerms(1, 5), 0.0);
    EXPECT_EQ(lunarExtraTerms(1, 14), 0.0);
  }

  if (DataBlockItems(DataBlock::DeltaT) > 0) {
    // Hundredths of a second: about 124 s in 1620 and 69 s in 2019.
    EXPECT_NEAR(deltaTTable(1), 12400, 500);
    EXPECT_NEAR(deltaTTable(400), 6920, 200);
  } else {
    EXPECT_EQ(deltaTTable(1), 0);
  }
  if (DataBlockItems(DataBlock::Nutation) > 0) {
    // The leading term of the luni-solar series, in its published order and units.
    const int row1[] = {0, 0, 0, 0, 1, -172064161, -174666, 33386, 92052331, 9086, 15377};
    for (int j = 1; j <= 11; ++j) EXPECT_EQ(nutationTerms(1, j), row1[j - 1]);
  } else {
    EXPECT_EQ(nutationTerms(1, 6), 0);
  }
  if (DataBlockItems(DataBlock::MeanElements) > 0) {
    EXPECT_NEAR(meanElementPolys(2, 1, 2), 1.0000010178, 1e-9);  // the Earth's a, AU
    EXPECT_NEAR(meanElementPolys(3, 1, 2), 0.3870983098, 1e-9);  // Mercury's a, AU
    // The Earth's mean longitude at J2000, 100.46 degrees, in radians.
    EXPECT_NEAR(meanElementPolys(2, 2, 2), 100.46 * std::numbers::pi / 180, 0.01);
  } else {
    EXPECT_EQ(meanElementPolys(2, 1, 2), 0.0);
  }
  if (DataBlockItems(DataBlock::PeriodicTerms) > 0) {
    EXPECT_EQ(perturbMultA(1, 1), 16002);
    EXPECT_EQ(perturbMultA(1, 8), 32794);
  } else {
    EXPECT_EQ(perturbMultA(1, 1), 0.0);
  }
  if (DataBlockItems(DataBlock::LunarRateTerms) == 0) {
    EXPECT_EQ(lunarRateTerms(1, 3), 0.0);
  }
}

}  // namespace
