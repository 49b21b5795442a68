#include "support/fuzz_corpus.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

void RunFuzzCorpus(const char* testSource, const std::vector<std::string>& folders, FuzzTarget target) {
    const std::string source(testSource);
    const std::string here = source.substr(0, source.rfind('/'));
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        const std::string dir = here + "/" + folder;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (e->d_name[0] != '.' && e->d_type == DT_REG) files.push_back(dir + "/" + e->d_name);
            ::closedir(d);
        }
    }
    ASSERT_FALSE(files.empty()) << "no corpus in " << here;
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        target(bytes.data(), bytes.size());
        // Cut short: a reader meets files that end anywhere.
        for (std::size_t cut : {bytes.size() / 2, bytes.size() * 9 / 10, bytes.size() ? bytes.size() - 1 : 0})
            if (cut < bytes.size()) target(bytes.data(), cut);
    }
}
