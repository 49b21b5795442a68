#include "platform/profile/ini_document.h"

#include <gtest/gtest.h>

using profile::IniDocument;

namespace {

// ゾ is 0x83 0x5D: its second byte is the code of "]".
const std::string Zo = "\x83\x5D";

struct Lookup { std::string section, key; bool found; std::string value; };

TEST(IniDocument, LookupRules) {
    // Built with its real length: the text holds a NUL.
    const char raw[] =
        "; comment=not a key\r\n"
        "orphan=before any section\r\n"
        "[Main]\r\n"
        "  Editor = vi \r\n"
        "EMPTY=\r\n"
        "quoted=\"  spaced  \"\r\n"
        "half=\"open\r\n"
        "no equals sign here\r\n"
        "Dup=first\r\n"
        "dup=second\r\n"
        "tab\t=\tx\t\r\n"
        "nul=ab\0cd\r\n"
        "\x01\xff\xfe=binary\r\n"
        "[ main ]\r\n"
        "late=never\r\n"
        "[\x83\x5D]\n"
        "k=v";
    const IniDocument doc(std::string(raw, sizeof raw - 1));
    const Lookup cases[] = {
        {"Main", "Editor", true, "vi"},
        {"MAIN", "editor", true, "vi"},                // names match in either case
        {"main", "empty", true, ""},                   // present but empty is not missing
        {"main", "quoted", true, "  spaced  "},        // quotes protect the blanks
        {"main", "half", true, "\"open"},              // one quote is just a character
        {"main", "no equals sign here", false, ""},
        {"main", "dup", true, "first"},                // the first key of a name counts
        {"main", "tab", true, "x"},
        {"main", "nul", true, "ab"},                   // a NUL ends the value
        {"main", "\x01\xff\xfe", true, "binary"},
        {"main", "late", false, ""},                   // a repeated section is not read
        {"main", "orphan", false, ""},                 // keys before any section belong nowhere
        {"main", "; comment", false, ""},
        {Zo, "k", true, "v"},                          // "]" as a second byte does not close
        {"nowhere", "k", false, ""},
    };
    for (const Lookup& c : cases) {
        std::string value = "unchanged";
        EXPECT_EQ(doc.find(c.section, c.key, value), c.found) << c.section << "/" << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
        }
    }
    EXPECT_EQ(doc.sections(), (std::vector<std::string>{"Main", "main", Zo}));
    EXPECT_EQ(doc.keys("MAIN"), (std::vector<std::string>{"Editor", "EMPTY", "quoted", "half", "Dup",
                                                         "dup", "tab", "nul", "\x01\xff\xfe"}));
}

TEST(IniDocument, NamesCompareCaseOnlyInSingleByteLetters) {
    EXPECT_TRUE(IniDocument::sameName("Extensions", "EXTENSIONS"));
    EXPECT_TRUE(IniDocument::sameName("\x83\x41", "\x83\x41"));   // ア
    // ア (0x83 0x41) and ヂ (0x83 0x61) differ only in a second byte that looks
    // like "A"/"a": they are different names.
    EXPECT_FALSE(IniDocument::sameName("\x83\x41", "\x83\x61"));
    EXPECT_FALSE(IniDocument::sameName("ab", "abc"));
}

struct Edit {
    const char* what;
    std::string before;
    std::string section, key;
    const char* value;  // null: remove the key; key "" with null: remove the section
    std::string after;
};

TEST(IniDocument, EditsTouchOnlyTheirLine) {
    const Edit cases[] = {
        {"new file gets CR LF", "", "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"LF file stays LF", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"new key after the section's last line, before the blank line",
         "; c\r\n[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n", "a", "Y", "2",
         "; c\r\n[A]\r\nx=1\r\nY=2\r\n\r\n[B]\r\nz=3\r\n"},
        {"replacement keeps the file's key spelling and the lines around",
         "[A]\r\n  Key = old  \r\n; tail\r\nodd line\r\n", "a", "KEY", "new",
         "[A]\r\nKey=new\r\n; tail\r\nodd line\r\n"},
        {"only the first of two equal keys changes", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "3",
         "[A]\r\nk=3\r\nk=2\r\n"},
        {"last line without a line end", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"new section after a file without a final line end", "[A]\r\nx=1", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new section after a blank last line", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"value that reading would change goes in quotes", "[A]\r\n", "A", "k", " pad ",
         "[A]\r\nk=\" pad \"\r\n"},
        {"empty value", "[A]\r\nk=x\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
        {"remove a key", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n", "A", "x", nullptr,
         "[A]\r\ny=2\r\n[B]\r\nz=3\r\n"},
        {"remove a section", "; top\r\n[A]\r\nx=1\r\n[B]\r\nz=3\r\n", "a", "", nullptr,
         "; top\r\n[B]\r\nz=3\r\n"},
    };
    for (const Edit& c : cases) {
        IniDocument doc(c.before);
        if (c.value)
            EXPECT_TRUE(doc.set(c.section, c.key, c.value)) << c.what;
        else if (!c.key.empty())
            EXPECT_TRUE(doc.removeKey(c.section, c.key)) << c.what;
        else
            EXPECT_TRUE(doc.removeSection(c.section)) << c.what;
        EXPECT_EQ(doc.bytes(), c.after) << c.what;
    }
}

TEST(IniDocument, RefusesWhatWouldReadBackAsOtherLines) {
    const std::string before = "[A]\r\nk=1\r\n";
    const struct { std::string section, key, value; } cases[] = {
        {"A", "k", "v\r\n[B]"}, {"A", "k", "v\nx=1"}, {"A", "k\r\nx", "v"}, {"A]", "k", "v"},
        {"A", "k=j", "v"},      {"A", "[k", "v"},     {"A", ";k", "v"},     {"", "k", "v"},
        {"A", " ", "v"},        {"A\x95", "k", "v"},  // would read as the section "A\x95]"
    };
    for (const auto& c : cases) {
        IniDocument doc(before);
        EXPECT_FALSE(doc.set(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
        EXPECT_EQ(doc.bytes(), before);
    }
}

TEST(IniDocument, EveryWrittenValueReadsBack) {
    const std::string values[] = {"", "x", " lead", "trail ", "\"q\"", "\"", "a=b", "semi;colon",
                                  "tab\tinside", "\t", "\x95\x5C\x83\x5D", "[not a section]"};
    for (const std::string& v : values) {
        IniDocument doc("[A]\r\nother=1\r\n");
        ASSERT_TRUE(doc.set("A", "k", v)) << v;
        std::string back;
        ASSERT_TRUE(doc.find("A", "k", back)) << v;
        EXPECT_EQ(back, v);
        EXPECT_TRUE(doc.find("A", "other", back));
        EXPECT_EQ(back, "1");
    }
}

}  // namespace
