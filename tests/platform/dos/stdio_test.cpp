#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "support/temp_drives.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

class Stdio : public TempDrives {};

TEST_F(Stdio, TextModeRoundTrip) {
    const std::string lines = "one\ntwo\r\nthree\n\n";
    std::FILE* f = dos::fopen("D:\\T.TXT", "w");
    ASSERT_NE(nullptr, f);
    std::fputs(lines.c_str(), f);
    std::fclose(f);
    EXPECT_EQ("one\r\ntwo\r\r\nthree\r\n\r\n", readFile(path('D', "T.TXT")));

    f = dos::fopen("D:\\t.txt", "r");
    ASSERT_NE(nullptr, f);
    std::string back;
    for (int c; (c = std::fgetc(f)) != EOF;) back += static_cast<char>(c);
    std::fclose(f);
    EXPECT_EQ(lines, back);

    // A CR that ends a read chunk, and a lone CR at the end, survive.
    std::string raw(4095, 'x');
    raw += "\r\nend\r";
    makeFile('D', "edge.txt", raw);
    f = dos::fopen("D:\\EDGE.TXT", "rt");
    ASSERT_NE(nullptr, f);
    back.clear();
    char buf[1000];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) back.append(buf, n);
    std::fclose(f);
    EXPECT_EQ(std::string(4095, 'x') + "\nend\r", back);

    f = dos::fopen("D:\\EDGE.TXT", "rb");
    ASSERT_NE(nullptr, f);
    back.clear();
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) back.append(buf, n);
    std::fclose(f);
    EXPECT_EQ(raw, back);
}

TEST_F(Stdio, OpenRules) {
    makeFile('D', "ro.txt", "keep");
    ::chmod(path('D', "ro.txt").c_str(), 0444);
    EXPECT_EQ(nullptr, dos::fopen("D:\\RO.TXT", "w"));
    EXPECT_EQ(dos::AccessDenied, dos::lastError());
    EXPECT_EQ(nullptr, dos::fopen("D:\\RO.TXT", "a"));
    EXPECT_EQ("keep", readFile(path('D', "ro.txt")));
    std::FILE* f = dos::fopen("D:\\RO.TXT", "rb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    EXPECT_EQ(nullptr, dos::fopen("D:\\MISSING.TXT", "r"));
    EXPECT_EQ(dos::FileNotFound, dos::lastError());

    f = dos::fopen("D:\\LOG.TXT", "a");
    ASSERT_NE(nullptr, f);
    std::fputs("a\n", f);
    std::fclose(f);
    f = dos::fopen("D:\\LOG.TXT", "a");
    ASSERT_NE(nullptr, f);
    std::fputs("b\n", f);
    std::fclose(f);
    EXPECT_EQ("a\r\nb\r\n", readFile(path('D', "LOG.TXT")));
}

TEST_F(Stdio, DiskFullIsReported) {
    dos::faults::failWritesAfter(10);
    std::FILE* f = dos::fopen("D:\\BIG.DAT", "wb");
    ASSERT_NE(nullptr, f);
    std::string data(100, 'z');
    std::fwrite(data.data(), 1, data.size(), f);
    EXPECT_NE(0, std::fclose(f));
    EXPECT_EQ(dos::DiskFull, dos::lastError());
}

}  // namespace
