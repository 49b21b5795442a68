// The fuzz targets' corpora as regression tests (see support/fuzz_corpus.h).
#include <gtest/gtest.h>

#include "support/fuzz_corpus.h"

void fuzzProfile(const std::uint8_t* data, std::size_t size);
void fuzzHistory(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, Profile) { RunFuzzCorpus(__FILE__, {"fuzz/profile"}, fuzzProfile); }
TEST(FuzzCorpus, History) { RunFuzzCorpus(__FILE__, {"fuzz/history"}, fuzzHistory); }
