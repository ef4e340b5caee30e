#pragma once
// The readers of outside bytes, each taking whatever it is given the way the game takes an
// asset or a stored file: the fuzz targets feed them, and the findings test replays what the
// fuzzers once found. A reader returns quietly on bad input; a fault is a crash or a
// sanitizer's report.

#include <string_view>

namespace pv::fuzz {

void readPlist(std::string_view bytes);
void readAtlas(std::string_view bytes);
void readSkeleton(std::string_view bytes);
void readSettings(std::string_view bytes);
void readPng(std::string_view bytes);
void readFont(std::string_view bytes);

} // namespace pv::fuzz
