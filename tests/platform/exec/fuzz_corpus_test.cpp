// The fuzz targets' corpora as regression tests (see support/fuzz_corpus.h).
#include <gtest/gtest.h>

#include "support/fuzz_corpus.h"

void fuzzCommandLine(const std::uint8_t* data, std::size_t size);
void fuzzBatch(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, CommandLine) { RunFuzzCorpus(__FILE__, {"fuzz/words"}, fuzzCommandLine); }
TEST(FuzzCorpus, Batch) { RunFuzzCorpus(__FILE__, {"fuzz/batch"}, fuzzBatch); }
