// The fuzz targets' corpora as regression tests (see support/fuzz_corpus.h).
#include <gtest/gtest.h>

#include "support/fuzz_corpus.h"

void fuzzTreeFile(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, TreeFile) { RunFuzzCorpus(__FILE__, {"fuzz/tree"}, fuzzTreeFile); }
