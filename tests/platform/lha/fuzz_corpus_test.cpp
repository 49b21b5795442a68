// The fuzz target as a regression test: the fixtures and the seeds of
// fuzz/corpus, cut at many places and with bits flipped.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_dir.h"
#include "fuzz_archive.h"

namespace {

const std::string Here = LhaTestDir;

std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    for (const std::string& dir : std::vector<std::string>{Here + "/fixtures", Here + "/fuzz/corpus"}) {
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.' && e->d_type == DT_REG) files.push_back(dir + "/" + e->d_name);
            ::closedir(d);
        }
    }
    return files;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::vector<std::uint8_t> v;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + n);
        std::fclose(f);
    }
    return v;
}

TEST(ArchiveFuzzCorpus, DamagedArchivesNeverCrashOrHang) {
    std::vector<std::string> files = corpusFiles();
    ASSERT_GE(files.size(), 5u);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::vector<std::uint8_t> bytes = readAll(f);
        fuzzArchive(bytes.data(), bytes.size());
        // Cut anywhere, and flip bits in headers and data.
        std::size_t step = bytes.size() / 150 + 1;
        for (std::size_t cut = 0; cut < bytes.size(); cut += step) fuzzArchive(bytes.data(), cut);
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            std::vector<std::uint8_t> bad = bytes;
            bad[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
            fuzzArchive(bad.data(), bad.size());
        }
    }
}

}  // namespace
