#pragma once

#include <cstddef>
#include <filesystem>

#include "check/checked_files.h"
#include "check/finding_collector.h"

namespace vantorcl::check
{

// Reads each file once, finds everything wrong with them, and hands every finding to `sink` in
// report order (file by file, line by line), then calls its Finish with the list's rows (its
// lines that are not empty) and the info file's sections (first headings of each name). The
// findings of how the files were found come first for each file. Returns false, and hands on
// nothing, when the list file cannot be read.
//
// What is held meanwhile is bounded by the files: the list's names, the info and settings
// files' indexes, and of the findings made before their turn (those of the info and settings
// files' lines, made while they are read, before the list's) the first `perKind` of each kind;
// where every finding is asked for (kEveryFinding) and the sink keeps none, those files' lines
// are told again once the list is done, and none waits.
bool CheckProgram(const FilesToCheck& files, std::size_t perKind, FindingSink& sink);

} // namespace vantorcl::check
