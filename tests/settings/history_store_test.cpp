/*
 * Tests THistoryStore, which holds numbered history lists in one memory block of BlockSize bytes.
 * The block is split into ListSize-byte records, and each record into SlotSize-byte NUL-terminated
 * slots. The store saves the block to rukan.his in the directory that was current when it was
 * built, and loads it from there. Tests build file images with setSlot and read lines back through
 * lineAt, counting from 1. Fault injection in memory::faults and dos::faults shows that a failed
 * allocation, refused access or short write loses only the in-memory changes and never the
 * previous file.
 */
#include "settings/history_store.h"

#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "platform/memory/faults.h"
#include "platform/memory/global_memory.h"
#include "support/temp_drives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>

namespace {

// The size of a whole file image; every saved file checked below is exactly this long, whatever
// was loaded.
constexpr int Size = THistoryStore::BlockSize;

class HistoryStore : public TempDrives {
protected:
    // Clears memory fault injection so that a failNext left over from one test can't make the next
    // test's allocation fail.
    ~HistoryStore() override { memory::faults::clear(); }

    // The host file of the history file of the DOS directory C:\<dir>.
    static std::string file(const std::string& dir = "") {
        std::string host;
        // Builds "C:\rukan.his" or "C:\<dir>\rukan.his" and maps it to the host file; a failed
        // mapping fails the test.
        EXPECT_EQ(dos::hostPath(("C:\\" + dir + (dir.empty() ? "" : "\\") + "rukan.his").c_str(), host), 0);
        return host;
    }
    static void put(const std::string& hostPath, const std::string& bytes) {
        std::ofstream(hostPath, std::ios::binary) << bytes;
    }
    // A file image with `text` in slot `slot` of list `list`.
    static void setSlot(std::string& image, int list, int slot, const std::string& text) {
        // Copies the text without a terminator, so the image must already be zero-filled for the
        // slot to end in NUL. For example, list 3, slot 1 starts at 3 * ListSize + SlotSize.
        std::memcpy(&image[list * THistoryStore::ListSize + slot * THistoryStore::SlotSize], text.data(),
                    text.size());
    }
    static std::string slotOf(const std::string& image, int list, int slot) {
        return image.substr(list * THistoryStore::ListSize + slot * THistoryStore::SlotSize,
                            THistoryStore::SlotSize);
    }
    static std::vector<std::string> lines(THistoryStore& store, int list) {
        std::vector<std::string> out;
        char buffer[THistoryStore::SlotSize];
        // Lines count from 1, and the loop ends at the first n for which lineAt returns null,
        // which is one past the list's count.
        for (int n = 1; store.lineAt(list, n, buffer); ++n)
            out.push_back(buffer);
        return out;
    }
};

// addLine returns the stored text, or nullptr when the line is byte for byte equal to the newest
// one. Only a direct repeat is dropped: A, B, A keeps all three, "a:\" and "A:\" are different,
// and an empty line is stored like any other.
TEST_F(HistoryStore, AddLineStoresAllButARepeatOfTheNewest) {
    struct Case {
        std::vector<std::string> confirmed;
        std::vector<bool> stored;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"A:\\", "A:\\"}, {true, false}, {"A:\\"}},
        {{"A:\\", "B:\\", "A:\\"}, {true, true, true}, {"A:\\", "B:\\", "A:\\"}},
        {{"a:\\", "A:\\"}, {true, true}, {"a:\\", "A:\\"}},  // compared case-sensitively
        {{"", ""}, {true, false}, {""}},
        {{"x", "", "y"}, {true, true, true}, {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        THistoryStore store;
        for (std::size_t i = 0; i < c.confirmed.size(); ++i) {
            const char* text = c.confirmed[i].c_str();
            EXPECT_EQ(store.addLine(0, text), c.stored[i] ? text : nullptr) << i;
        }
        EXPECT_EQ(lines(store, 0), c.lines);
        EXPECT_EQ(store.count[0], static_cast<int>(c.lines.size()));
    }
}

TEST_F(HistoryStore, AFullListDropsItsOldestLine) {
    THistoryStore store;
    store.addLine(2, "other list");
    // 31 lines in a list that holds 30: LINE1, the oldest, is dropped and the other lists stay as
    // they were.
    for (int i = 1; i <= 31; ++i)
        store.addLine(1, ("LINE" + std::to_string(i)).c_str());
    EXPECT_EQ(store.count[1], 30);
    const std::vector<std::string> got = lines(store, 1);
    ASSERT_EQ(got.size(), 30u);
    EXPECT_EQ(got.front(), "LINE2");
    EXPECT_EQ(got.back(), "LINE31");
    EXPECT_EQ(lines(store, 2), std::vector<std::string>{"other list"});
    EXPECT_EQ(lines(store, 0), std::vector<std::string>{});
}

TEST_F(HistoryStore, LinesTooLongForASlotAreCutInsideIt) {
    THistoryStore store;
    const std::string a80(80, 'a');
    EXPECT_NE(store.addLine(0, a80.c_str()), nullptr);
    // A slot holds at most 79 characters and its NUL. The second 80-byte line is still seen as a
    // repeat even though the stored copy was cut.
    EXPECT_EQ(store.addLine(0, a80.c_str()), nullptr);  // the same line again
    // 78 bytes and a double-byte character: cut before the character, not inside it.
    const std::string c80 = std::string(78, 'c') + "\x95\x5C";
    EXPECT_NE(store.addLine(0, c80.c_str()), nullptr);
    EXPECT_EQ(lines(store, 0), (std::vector<std::string>{std::string(79, 'a'), std::string(78, 'c')}));

    store.saveHistory();
    const std::string image = readFile(file());
    ASSERT_EQ(image.size(), static_cast<std::size_t>(Size));
    EXPECT_EQ(slotOf(image, 0, 0), std::string(79, 'a') + '\0');
    EXPECT_EQ(slotOf(image, 0, 1), std::string(78, 'c') + std::string(2, '\0'));
    EXPECT_EQ(slotOf(image, 0, 2), std::string(80, '\0'));
}

TEST_F(HistoryStore, OnlyExistingLinesAndListsAnswer) {
    THistoryStore store;
    store.addLine(7, "ONE");
    store.addLine(7, "TWO");
    char buffer[THistoryStore::SlotSize] = "untouched";
    const struct { int list, n; const char* line; } cases[] = {
        {7, 0, nullptr}, {7, 1, "ONE"}, {7, 2, "TWO"}, {7, 3, nullptr}, {7, 31, nullptr},
        {7, -1, nullptr}, {6, 1, nullptr}, {8, 1, nullptr}, {-1, 1, nullptr},
    };
    for (const auto& c : cases) {
        char* got = store.lineAt(c.list, c.n, buffer);
        if (c.line) {
            EXPECT_EQ(got, buffer) << c.list << "/" << c.n;
            EXPECT_STREQ(buffer, c.line);
        } else {
            EXPECT_EQ(got, nullptr) << c.list << "/" << c.n;
        }
    }
    EXPECT_EQ(store.addLine(8, "X"), nullptr);
    EXPECT_EQ(store.addLine(-1, "X"), nullptr);
    EXPECT_EQ(store.countLines(8), 0);
    EXPECT_EQ(store.countLines(7), 2);
}

TEST_F(HistoryStore, LoadsTheListsOfAFileImage) {
    std::string image(Size, '\0');
    setSlot(image, 3, 0, "TEMP");
    setSlot(image, 3, 1, "WORK");
    put(file(), image);
    THistoryStore store;
    // On loading, a list's count is its number of leading non-empty slots, so list 3 counts 2 and
    // every other list counts 0.
    store.loadHistory();
    for (int k = 0; k < THistoryStore::Lists; ++k)
        EXPECT_EQ(store.count[k], k == 3 ? 2 : 0) << k;
    char buffer[THistoryStore::SlotSize];
    ASSERT_NE(store.lineAt(3, 2, buffer), nullptr);
    EXPECT_STREQ(buffer, "WORK");

    // The file is written back whole, exactly as loaded plus the new line.
    store.addLine(3, "NEW");
    // The whole block is saved, so the slots that didn't change are identical to the image that
    // was loaded.
    store.saveHistory();
    setSlot(image, 3, 2, "NEW");
    EXPECT_EQ(readFile(file()), image);
}

TEST_F(HistoryStore, FilesOfAnySizeOrContentLoadWithoutHarm) {
    std::string full(Size, '\0');
    for (int k = 0; k < THistoryStore::Lists; ++k)
        setSlot(full, k, 0, "L" + std::to_string(k));
    // A fixed seed makes the mt19937 bytes the same on every run.
    std::mt19937 random(7);
    std::string garbage(Size + 333, '\0');
    for (char& c : garbage)
        c = static_cast<char>(1 + random() % 255);  // no NUL anywhere: no slot ends

    struct Case { const char* what; std::string bytes; std::vector<int> counts; };
    // The cases take a record as 2400 bytes. A record cut short loads as an empty list, bytes past
    // the last record are ignored, and garbage without NULs fills each of the 30 slots of every
    // list, each still read as a line shorter than a slot.
    const Case cases[] = {
        {"empty", "", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"one record cut short", full.substr(0, 2399), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"one whole record and part of the next", full.substr(0, 2400 + 1000), {1, 0, 0, 0, 0, 0, 0, 0}},
        {"longer than eight records", full + std::string(5000, 'x'), {1, 1, 1, 1, 1, 1, 1, 1}},
        {"garbage", garbage, {30, 30, 30, 30, 30, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        put(file(), c.bytes);
        THistoryStore store;
        store.loadHistory();
        for (int k = 0; k < THistoryStore::Lists; ++k)
            EXPECT_EQ(store.count[k], c.counts[k]) << c.what << " list " << k;
        char buffer[THistoryStore::SlotSize + 1];
        // A sentinel after the slot-sized buffer shows that lineAt never writes a 81st byte, even
        // for slots with no NUL.
        buffer[THistoryStore::SlotSize] = '#';
        for (int k = 0; k < THistoryStore::Lists; ++k)
            for (int n = 1; store.lineAt(k, n, buffer); ++n)
                EXPECT_LT(std::strlen(buffer), static_cast<std::size_t>(THistoryStore::SlotSize));
        EXPECT_EQ(buffer[THistoryStore::SlotSize], '#') << c.what;
        // Garbage lines are recalled and replaced like any others.
        EXPECT_NE(store.addLine(0, "fresh"), nullptr) << c.what;
        store.saveHistory();
        const std::string saved = readFile(file());
        EXPECT_EQ(saved.size(), static_cast<std::size_t>(Size)) << c.what;
        // A record that was cut short leaves its list empty, not half filled.
        if (c.bytes.size() == 2400 + 1000) {
            EXPECT_EQ(saved.substr(THistoryStore::ListSize, THistoryStore::ListSize),
                      std::string(THistoryStore::ListSize, '\0'));
        }
    }

    // Something that cannot be opened as a file.
    std::remove(file().c_str());
    // With a directory where the file should be, loading and saving quietly do nothing and the
    // lists still work in memory.
    ASSERT_EQ(dos::mkdir("C:\\RUKAN.HIS"), 0);
    THistoryStore store;
    store.loadHistory();
    store.addLine(0, "x");
    store.saveHistory();
    EXPECT_EQ(store.count[0], 1);
}

TEST_F(HistoryStore, AnEmptyLineEndsTheListAtTheNextStart) {
    {
        THistoryStore store;
        for (const char* line : {"A", "", "B"})
            store.addLine(5, line);
        // In memory the empty line counts, giving 3. Loading stops at the first empty slot, so the
        // next store sees only "A".
        EXPECT_EQ(store.count[5], 3);
        store.saveHistory();
    }
    THistoryStore next;
    next.loadHistory();
    EXPECT_EQ(next.count[5], 1);
    // "C" goes into the second slot, where the empty line was. The third load shows only A and C,
    // so B does not come back from the slot after C.
    next.addLine(5, "C");  // takes the empty line's slot
    EXPECT_EQ(lines(next, 5), (std::vector<std::string>{"A", "C"}));
    // B, no longer shown, does not come back once the list grows over it.
    next.saveHistory();
    THistoryStore third;
    third.loadHistory();
    EXPECT_EQ(lines(third, 5), (std::vector<std::string>{"A", "C"}));
}

TEST_F(HistoryStore, TheFileStaysInTheStartDirectory) {
    makeDir('C', "TOOLS");
    ASSERT_EQ(dos::chdir("C:\\TOOLS"), 0);
    THistoryStore store;
    // The path is fixed when the store is built; the chdir that follows doesn't move the file, as
    // the checks after the save show.
    EXPECT_STREQ(store.path, "C:\\TOOLS\\rukan.his");
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    store.addLine(0, "x");
    store.saveHistory();
    EXPECT_TRUE(exists(file("TOOLS")));
    EXPECT_FALSE(exists(file()));

    // At a drive's root, the directory already ends in "\".
    THistoryStore atRoot;
    // A root directory already ends in "\", so no second backslash is added.
    EXPECT_STREQ(atRoot.path, "C:\\rukan.his");
}

TEST_F(HistoryStore, ADirectoryTooDeepForThePathGivesNoFile) {
    // "C:" and seven "\DDDDDDDD" are 65 characters; with "\rukan.his" a
    // directory of up to 69 characters fits the 80-byte path.
    std::string dos = "C:", host;
    // 2 + 7 * 9 = 65 characters. "\EEE" makes 69, and with the 10 of "\rukan.his" that is 79 plus
    // the NUL in 80 bytes. "\FFFF" needs 81, so the path stays empty and no file is written,
    // though the line is still kept in memory.
    for (int i = 0; i < 7; ++i) {
        dos += "\\DDDDDDDD";
        host += (host.empty() ? "" : "/") + std::string("DDDDDDDD");
    }
    makeDir('C', host + "/EEE");
    makeDir('C', host + "/FFFF");
    struct Case { std::string dir; bool fits; };
    for (const Case& c : {Case{dos + "\\EEE", true}, Case{dos + "\\FFFF", false}}) {
        ASSERT_EQ(dos::chdir(c.dir.c_str()), 0) << c.dir;
        THistoryStore store;
        EXPECT_EQ(std::string(store.path), c.fits ? c.dir + "\\rukan.his" : "") << c.dir;
        EXPECT_NE(store.addLine(1, "still remembered"), nullptr);
        store.saveHistory();
        EXPECT_EQ(dos::access((c.dir + "\\rukan.his").c_str(), 0) == 0, c.fits) << c.dir;
    }
}

TEST_F(HistoryStore, WithoutMemoryNothingIsStoredReadOrWritten) {
    std::string image(Size, '\0');
    setSlot(image, 0, 0, "KEEP");
    put(file(), image);
    // The store's single block allocation fails, so every later call stores, returns and writes
    // nothing, and the file on disk stays as it was.
    memory::faults::failNext(1);
    THistoryStore store;
    store.loadHistory();
    EXPECT_EQ(store.count[0], 0);
    EXPECT_EQ(store.addLine(0, "x"), nullptr);
    char buffer[THistoryStore::SlotSize];
    EXPECT_EQ(store.lineAt(0, 1, buffer), nullptr);
    EXPECT_EQ(store.countLines(0), 0);
    store.saveHistory();
    EXPECT_EQ(readFile(file()), image);
}

TEST_F(HistoryStore, AnUnwritableFileLosesTheHistoriesSilently) {
    // Every access to rukan.his is refused, so the save fails without an error and no file is left
    // after the fault is cleared.
    dos::faults::failPath("rukan.his", dos::faults::All, dos::AccessDenied);
    {
        THistoryStore store;
        store.addLine(0, "lost");
        store.saveHistory();
    }
    dos::faults::clear();
    EXPECT_FALSE(exists(file()));

    // The start directory has gone by the end of the run.
    makeDir('C', "GONE");
    ASSERT_EQ(dos::chdir("C:\\GONE"), 0);
    THistoryStore store;
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    ASSERT_EQ(dos::rmdir("C:\\GONE"), 0);
    store.addLine(0, "lost");
    store.saveHistory();
    // The store keeps its path into the removed C:\GONE, and saving there does not make the
    // directory again.
    EXPECT_FALSE(exists(path('C', "GONE")));
}

TEST_F(HistoryStore, ASaveCutShortByAFullDiskKeepsThePreviousFile) {
    std::string image(Size, '\0');
    setSlot(image, 0, 0, "KEEP");
    put(file(), image);
    THistoryStore store;
    store.loadHistory();
    store.addLine(0, "new");
    // The write fails halfway through the block, so the previous file must survive whole and not
    // be half replaced.
    dos::faults::failWritesAfter(Size / 2);
    store.saveHistory();
    dos::faults::clear();
    EXPECT_EQ(readFile(file()), image);
}

TEST_F(HistoryStore, TheBlockIsHeldForTheStoresLifeOnly) {
    // memory::liveBlocks counts live global memory blocks; the store holds exactly one, from its
    // construction to its destruction.
    const int before = memory::liveBlocks();
    {
        THistoryStore store;
        EXPECT_EQ(memory::liveBlocks(), before + 1);
    }
    EXPECT_EQ(memory::liveBlocks(), before);
}

}  // namespace
