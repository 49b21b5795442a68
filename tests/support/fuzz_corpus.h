#pragma once
// The corpus of a fuzz target as a regression test: every file of its corpus
// folders (beside the test's source) goes through the target whole, and cut
// short at a few places, in the ordinary build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzTarget = void (*)(const std::uint8_t* data, std::size_t size);

// Folders relative to `testSource`'s folder (pass __FILE__). Fails the test
// when the folders hold no file at all.
void RunFuzzCorpus(const char* testSource, const std::vector<std::string>& folders, FuzzTarget target);
