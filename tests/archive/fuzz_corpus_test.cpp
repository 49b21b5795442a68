// The fuzz target's corpus as a regression test (see support/fuzz_corpus.h).
#include <gtest/gtest.h>

#include "support/fuzz_corpus.h"

void fuzzArchiveListing(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, ArchiveListing) { RunFuzzCorpus(__FILE__, {"fuzz/listing"}, fuzzArchiveListing); }
