// Archives written by historical archivers on many systems (the shared LZH
// corpus beside the repository), extracted by RUKAN and by lhasa into
// throw-away folders and compared file for file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/lha/archive_file.h"
#include "platform/lha/archive_reader.h"
#include "platform/lha/lha.h"
#include "platform/text/sjis.h"
#include "support/temp_drives.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string Corpus = LhaTestDir + "/../../../../shared/lzh-corpus";

// Its 4.7 GB member is read through the library below: lhasa keeps only
// the low 32 bits of its size.
const std::string HugeArchive = "morphos-a__h2_huge.lzh";

bool haveCorpus() { return fs::is_directory(Corpus); }
bool haveLhasa() { return std::system("command -v lhasa >/dev/null 2>&1") == 0; }

std::vector<std::string> archives() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(Corpus))
        if (e.is_regular_file() && e.path().filename() != "README.md") out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// What an extraction left: regular files (their bytes) and links (their
// targets) by relative path, lower-cased; names that are not UTF-8 are
// Shift JIS as stored, which RUKAN turns into UTF-8.
struct Tree {
    std::map<std::string, std::string> files, links;
};
Tree readTree(const std::string& root) {
    Tree t;
    if (!fs::exists(root)) return t;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), root).string();
        if (!sjis::isValidUtf8(rel)) rel = sjis::toUtf8(rel);
        std::transform(rel.begin(), rel.end(), rel.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_symlink())
            t.links[rel] = fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            t.files[rel] = TempDrivesScope::readFile(it->path().string());
    }
    return t;
}

std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

class LhaCorpus : public TempDrives {};

TEST_F(LhaCorpus, EveryArchiveExtractsAsLhasaExtractsIt) {
    if (!haveCorpus()) GTEST_SKIP() << "no LZH corpus at " << Corpus;
    if (!haveLhasa()) GTEST_SKIP() << "lhasa is not installed";
    for (const std::string& name : archives()) {
        if (name == HugeArchive) continue;
        SCOPED_TRACE(name);
        const std::string archive = fs::canonical(Corpus + "/" + name).string();
        // lhasa works three folders down, so that the hostile archives'
        // climbing names stay inside the temporary drive.
        const std::string theirs = makeDir('C', "A/B/C/" + name);
        int lhasaStatus = std::system(("cd '" + theirs + "' && lhasa xq '" + archive + "' >/dev/null 2>&1").c_str());
        makeFile('D', "IN.LZH", TempDrivesScope::readFile(archive));
        std::vector<char> out(0xFFFF);
        LHA("x D:\\IN.LZH E:\\OUT\\", out.data(), static_cast<std::uint16_t>(out.size()));
        const std::string report = out.data();
        SCOPED_TRACE(report);

        // Nothing lands beside the destination, whatever the names say.
        EXPECT_EQ(entriesOf(path('E')), std::vector<std::string>{"OUT"});
        Tree a = readTree(theirs), b = readTree(path('E', "OUT"));
        for (const auto& [file, bytes] : a.files) {
            auto it = b.files.find(file);
            if (it == b.files.end()) {
                // lhasa writes damaged members too, and reports them; it
                // also writes names that climb out ("..") inside its folder.
                // The CP/M archiver's own methods are not decoded; their
                // members must be named with their method.
                EXPECT_TRUE(lhasaStatus != 0 || report.find("leaves the destination") != std::string::npos ||
                            report.find("unknown method -pm1-") != std::string::npos ||
                            report.find("unknown method -pm2-") != std::string::npos)
                    << file << " was not extracted";
                continue;
            }
            EXPECT_TRUE(it->second == bytes) << file << " differs";
        }
        for (const auto& [link, target] : a.links) {
            auto it = b.links.find(link);
            if (it != b.links.end())
                EXPECT_EQ(it->second, target) << link;
            else  // lhasa also makes links that leave the folder
                EXPECT_NE(report.find("leads outside the destination"), std::string::npos) << link;
        }
        // Links RUKAN made never leave the destination.
        for (const auto& [link, target] : b.links) {
            std::string resolved = fs::weakly_canonical(fs::path(path('E', "OUT/" + link)).parent_path() / target).string();
            EXPECT_EQ(resolved.rfind(path('E', "OUT"), 0), 0u) << link << " -> " << target;
        }
        // Files only RUKAN extracted are ones lhasa does not read at all.
        for (const auto& [file, bytes] : b.files)
            if (!a.files.count(file)) std::printf("  %s: %s extracted by RUKAN only\n", name.c_str(), file.c_str());
        fs::remove_all(path('E', "OUT"));
        fs::remove_all(path('D', "IN.LZH"));
    }
}

TEST(LhaCorpusHuge, AMemberOverFourGigabytesDecodesWhole) {
    if (!haveCorpus()) GTEST_SKIP() << "no LZH corpus at " << Corpus;
    std::unique_ptr<lha::HostFileInput> in = lha::HostFileInput::open(Corpus + "/" + HugeArchive);
    ASSERT_TRUE(in);
    lha::ArchiveContents c = lha::scanArchive(*in);
    ASSERT_EQ(c.members.size(), 1u);
    EXPECT_EQ(c.members[0].originalSize, 4718592000ull);
    std::uint64_t got = 0;
    bool allZero = true;
    EXPECT_EQ(lha::extractData(*in, c.members[0],
                               [&](const std::uint8_t* p, std::size_t n) {
                                   got += n;
                                   allZero = allZero && std::all_of(p, p + n, [](std::uint8_t b) { return b == 0; });
                                   return true;
                               }),
              lha::ExtractResult::Ok);
    EXPECT_EQ(got, 4718592000ull);
    EXPECT_TRUE(allZero);
}

}  // namespace
