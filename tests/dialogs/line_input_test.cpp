// The line input: completion from the directory, history recall, the
// history on OK, and the edit limits of each question.
#include <cstring>
#include <string>
#include <vector>

#include "settings/history_store.h"
#include "dialogs/line_input_dialog.h"
#include "line_input_fixture.h"
#include "platform/dos/dos.h"

namespace {

struct EditState {
    std::string text;
    int selStart = 0, selEnd = 0;
    bool operator==(const EditState& o) const {
        return text == o.text && selStart == o.selStart && selEnd == o.selEnd;
    }
};

std::ostream& operator<<(std::ostream& os, const EditState& s) {
    return os << '"' << s.text << "\" [" << s.selStart << ',' << s.selEnd << ']';
}

EditState stateOf(owltest::DialogDriver& d) {
    auto* edit = dynamic_cast<TEdit*>(GetDlgItem(&d.Dialog(), ID_INPUT));
    EditState s;
    s.text = d.Text(ID_INPUT);
    if (edit) edit->GetSelection(s.selStart, s.selEnd);
    return s;
}

// Names DOS lists for a pattern, in its order.
std::vector<std::string> found(const char* pattern) {
    std::vector<std::string> names;
    dos::find_t f;
    for (int r = dos::findfirst(pattern, 0x37, &f); r == 0; r = dos::findnext(&f)) names.push_back(f.name);
    return names;
}

// Runs a line input on `initial` whose actions record the edit's state.
int runLine(const char* initial, int size, int history, std::function<void(owltest::DialogDriver&)> act,
            char* out = nullptr) {
    char buffer[81] = {};
    std::strcpy(buffer, initial);
    owltest::Script script;
    script.Dialog(std::move(act));
    int r = RunLineInput(nullptr, "Test", "prompt", buffer, size, history);
    EXPECT_TRUE(script.Errors().empty());
    if (out) std::strcpy(out, buffer);
    return r;
}

}  // namespace

class Completion : public LineInputTest {};

TEST_F(Completion, StepsThroughMatchesInDirectoryOrderWithoutWrapping) {
    makeFile('C', "README.TXT");
    makeFile('C', "READ.ME");
    makeFile('C', "OTHER.TXT");
    std::vector<std::string> order = found("RE*.*");
    ASSERT_EQ(order.size(), 2u);
    std::vector<EditState> seen;
    runLine("", 81, 0, [&](owltest::DialogDriver& d) {
        d.Type(ID_INPUT, "RE");
        for (int i = 0; i < 4; ++i) {
            d.Key(VK_F1);
            seen.push_back(stateOf(d));
        }
        d.Click(IDCANCEL);
    });
    const std::string first = "RE" + order[0].substr(2), second = "RE" + order[1].substr(2);
    const int end2 = static_cast<int>(second.size());
    std::vector<EditState> expect = {
        {first, static_cast<int>(first.size()), static_cast<int>(first.size())},
        {second, end2, end2},
        {second, 2, end2},  // past the last match: the last insertion is selected
        {second, 2, 2},     // and then the caret stands after the typed prefix
    };
    EXPECT_EQ(seen, expect);
}

TEST_F(Completion, CompletesTheWordBeforeTheCaret) {
    makeFile('C', "README.TXT");
    makeFile('C', "FOO.TXT");
    makeDir('C', "SUB");
    makeFile('C', "SUB/FILE.DAT");
    struct Case {
        const char* what;
        const char* typed;
        int key;
        const char* expect;
    };
    const Case cases[] = {
        {"word after the last space", "notepad rea", VK_F1, "notepad reaDME.TXT"},
        {"Down completes as F1 does", "fo", VK_DOWN, "foO.TXT"},
        {"a word with a directory", "SUB\\F", VK_F1, "SUB\\FILE.DAT"},
        {"a word with a dot completes its extension", "README.T", VK_F1, "README.TXT"},
        {"a drive without a root counts from the colon", "C:FO", VK_F1, "C:FOO.TXT"},
        {"an invalid path changes nothing", "NODIR\\X", VK_F1, "NODIR\\X"},
        {"no match changes nothing", "ZZ", VK_F1, "ZZ"},
    };
    for (const Case& c : cases) {
        std::string text;
        runLine("", 81, 0, [&](owltest::DialogDriver& d) {
            d.Type(ID_INPUT, c.typed);
            d.Key(c.key);
            text = d.Text(ID_INPUT);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(text, c.expect) << c.what;
    }
}

TEST_F(Completion, OffersEveryEntryAndDirectoriesWithTheirDots) {
    makeDir('C', "WINDOWS/SYSTEM");
    makeFile('C', "WIN.INI");
    makeFile('C', "WINDOWS/A.TXT");
    std::vector<std::string> expectRoot;
    for (const std::string& n : found("C:\\WIN*.*")) expectRoot.push_back("C:\\" + n);
    ASSERT_EQ(expectRoot.size(), 2u);  // WINDOWS and WIN.INI, directories included

    // Pressing Down until nothing changes collects every offer.
    auto collect = [&](const char* typed) {
        std::vector<std::string> offers;
        runLine("", 81, 0, [&](owltest::DialogDriver& d) {
            d.Type(ID_INPUT, typed);
            for (int i = 0; i < 10; ++i) {
                d.Key(VK_DOWN);
                std::string t = d.Text(ID_INPUT);
                if (!offers.empty() && offers.back() == t) break;
                offers.push_back(t);
            }
            d.Click(IDCANCEL);
        });
        return offers;
    };
    EXPECT_EQ(collect("C:\\WIN"), expectRoot);

    ASSERT_EQ(dos::chdir("\\WINDOWS"), 0);
    std::vector<std::string> inSub = collect("");
    ASSERT_FALSE(inSub.empty());
    EXPECT_EQ(inSub.front(), ".");  // an empty word offers everything, "." first in a subdirectory
    EXPECT_EQ(inSub, found("*.*"));
}

TEST_F(Completion, AnyOtherKeyEndsACompletionAndTheNextStartsAtTheCaret) {
    makeFile('C', "ALPHA.TXT");
    makeFile('C', "BETA.TXT");
    std::string text;
    runLine("", 81, 0, [&](owltest::DialogDriver& d) {
        d.Type(ID_INPUT, "AL");
        d.Key(VK_F1);        // ALPHA.TXT
        d.Key(VK_SHIFT);     // ends the completion
        d.Type(ID_INPUT, " B");
        d.Key(VK_F1);        // a new one, for the word B
        text = d.Text(ID_INPUT);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(text, "ALPHA.TXT BETA.TXT");
}

TEST_F(Completion, APrefilledSelectedTextIsThePrefixNotReplaced) {
    makeFile('C', "README.TXT");
    std::string text;
    runLine("READ", 13, 5, [&](owltest::DialogDriver& d) {
        EXPECT_EQ(stateOf(d), (EditState{"READ", 0, 4}));  // selected as the dialog opens
        d.Key(VK_F1);
        text = d.Text(ID_INPUT);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(text, "README.TXT");
}

class HistoryRecall : public LineInputTest {};

TEST_F(HistoryRecall, UpShowsTheHistoryNewestLastAndOkReplacesTheLine) {
    THistoryStore& h = historyStore();
    h.addLine(1, "notepad a.txt");
    h.addLine(1, "command /c dir");
    std::vector<std::string> expectItems;
    char line[80];
    for (int n = 1; n <= 30; ++n)
        if (h.lineAt(1, n, line) && line[0]) expectItems.push_back(line);

    struct Case {
        const char* what;
        int button;
        const char* expect;
    };
    const Case cases[] = {
        {"O.K. takes the newest line", IDOK, "command /c dir"},
        {"Cancel leaves the line", IDCANCEL, "typed text"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> items;
        int selected = -2;
        std::string caption, text;
        owltest::Script script;
        script.Dialog([&](owltest::DialogDriver& d) {
            d.Type(ID_INPUT, "typed text");
            d.Key(VK_UP);
            text = d.Text(ID_INPUT);
            d.Click(IDCANCEL);
        });
        script.Dialog([&](owltest::DialogDriver& d) {
            caption = d.Caption();
            items = d.Items(101);
            selected = d.Selection(101);
            d.Click(c.button);
        });
        char buffer[80] = "";
        RunLineInput(nullptr, "Run Exe", "prompt", buffer, 80, 1);
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(caption, "History") << c.what;
        EXPECT_EQ(items, expectItems) << c.what;
        EXPECT_EQ(selected, static_cast<int>(expectItems.size()) - 1) << c.what;
        EXPECT_EQ(text, c.expect) << c.what;
    }
}

TEST_F(HistoryRecall, DoubleClickChoosesAndAnEmptyHistoryChangesNothing) {
    THistoryStore& h = historyStore();
    h.addLine(6, "FIRST");
    h.addLine(6, "SECOND");
    const int count = h.countLines(6);
    ASSERT_GE(count, 2);
    std::string chosen, untouched;
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& d) {
        d.Key(VK_UP);
        chosen = d.Text(ID_INPUT);
        d.Click(IDCANCEL);
    });
    script.Dialog([&](owltest::DialogDriver& d) { d.DoubleClick(101, count - 2); });
    char buffer[81] = "";
    RunLineInput(nullptr, "Pack", "prompt", buffer, 9, 6);
    EXPECT_EQ(chosen, "FIRST");

    ASSERT_EQ(h.countLines(4), 0);  // history 4 has no user
    script.Dialog([&](owltest::DialogDriver& d) {
        d.Type(ID_INPUT, "KEEP ME");
        d.Key(VK_UP);
        untouched = d.Text(ID_INPUT);
        d.Click(IDCANCEL);
    });
    script.Dialog([&](owltest::DialogDriver& d) { d.Click(IDOK); });
    RunLineInput(nullptr, "None", "prompt", buffer, 81, 4);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(untouched, "KEEP ME");
}

class LineInput : public LineInputTest {};

TEST_F(LineInput, OkStoresTheLineInItsHistoryCancelLeavesBufferAndHistory) {
    THistoryStore& h = historyStore();
    char out[81];
    char newest[80] = "";

    EXPECT_EQ(runLine("OLD.TXT", 13, 5, [](owltest::DialogDriver& d) { d.Click(IDOK); }, out), IDOK);
    EXPECT_STREQ(out, "OLD.TXT");  // unchanged text is confirmed all the same
    h.lineAt(5, h.countLines(5), newest);
    EXPECT_STREQ(newest, "OLD.TXT");

    const int before = h.countLines(3);
    EXPECT_EQ(runLine("", 13, 3,
                      [](owltest::DialogDriver& d) {
                          d.Type(ID_INPUT, "NEWDIR");
                          d.Click(IDCANCEL);
                      },
                      out),
              IDCANCEL);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(h.countLines(3), before);

    EXPECT_EQ(runLine("", 13, 3,
                      [](owltest::DialogDriver& d) {
                          d.Type(ID_INPUT, "NEWDIR");
                          d.Key(VK_RETURN);
                      },
                      out),
              IDOK);
    EXPECT_STREQ(out, "NEWDIR");
    h.lineAt(3, h.countLines(3), newest);
    EXPECT_STREQ(newest, "NEWDIR");
}

TEST_F(LineInput, TheLineAcceptsOneCharacterLessThanTheBuffer) {
    struct Case {
        const char* question;
        int size;
    };
    const Case cases[] = {{"Make Dir", 13}, {"Pack name", 9}, {"Run", 80}, {"destination", 81}};
    const std::string longText(100, 'A');
    for (const Case& c : cases) {
        char out[81];
        std::string shown, caption, prompt;
        runLine("", c.size, 4,
                [&](owltest::DialogDriver& d) {
                    d.Type(ID_INPUT, longText.c_str());
                    shown = d.Text(ID_INPUT);
                    caption = d.Caption();
                    prompt = d.Text(ID_PROMPT);
                    d.Click(IDOK);
                },
                out);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(c.size - 1)) << c.question;
        EXPECT_EQ(std::string(out), shown) << c.question;
        EXPECT_EQ(caption, "Test") << c.question;
        EXPECT_EQ(prompt, "prompt") << c.question;
    }
}
