// The two jobs of make_lunar and what they share beyond the tools' common support.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace tavix::lunar {

using tools::AddComment;
using tools::AddItem;
using tools::EphemerisCalc;
using tools::EphemerisFolder;
using tools::Fail;
using tools::NumberItem;
using tools::PendingOutput;

// The items of a block written here, as the loader takes them; the last line must end with LF.
std::vector<std::string> ReadBlockItems(const std::filesystem::path& file);

void MakeLunarSeries(const std::string& elpFolder, const std::filesystem::path& output);
void MakeRateTerms(const std::filesystem::path& output);

}  // namespace tavix::lunar
