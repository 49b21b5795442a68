#pragma once
// Archive windows on temporary drives: archives made by the archiver
// library from files of the drives, opened with Enter from a file window.
#include <string>
#include <vector>

#include "archive/archive_window.h"
#include "fileops/fileops_fixture.h"
#include "fileops/run_command.h"
#include "platform/lha/lha.h"

class ArchiveTest : public FileOpsTest {
protected:
    // TEMP names the Windows directory's TEMP, as after a first start.
    void SetUp() override {
        FileOpsTest::SetUp();
        SeedCaptureDirectory();
    }
    // Runs an archiver command; its report.
    static std::string Lha(const std::string& command) {
        std::string report;
        LHA(command.c_str(), report);
        return report;
    }
    // D:\<dir>\<archive> holding the files of D:\<dir>\SRC given as name and
    // content, packed from there; the sources are removed again.
    void MakeArchive(const std::string& dir, const std::string& archive,
                     const std::vector<std::pair<std::string, std::string>>& files, std::time_t mtime = 0) {
        std::string command = "a D:\\" + dir + "\\" + archive;
        for (const auto& f : files) {
            makeFile('D', dir + "/SRC/" + f.first, f.second, mtime);
            command += " " + f.first;
        }
        const std::string dosDir = "D:\\" + dir + "\\SRC";
        unsigned n = 0;
        dos::setdrive(4, &n);
        ASSERT_EQ(dos::chdir(dosDir.c_str()), 0);
        ASSERT_EQ(LHA(command.c_str(), nullptr, 0), 0) << command;
        std::filesystem::remove_all(path('D', dir + "/SRC"));
    }
    // A file window on dir, then Enter on the archive: the archive window.
    TArchiveWindow& OpenArchive(const char* dir, const char* archive) {
        Open(dir);
        PutCursorOn(archive);
        Press(VK_RETURN);
        archiveWindow = dynamic_cast<TArchiveWindow*>(owltest::ActiveMdiChild(frame));
        EXPECT_NE(archiveWindow, nullptr);
        return *archiveWindow;
    }
    // The next line input answered with text and OK.
    static void Answer(owltest::Script& s, const std::string& text) {
        s.Dialog([text](owltest::DialogDriver& d) {
            d.SetText(ID_INPUT, text.c_str());
            d.Click(IDOK);
        });
    }
    // A key of the archive window.
    void PressInArchive(int vk, bool shift = false, bool ctrl = false) {
        owltest::PressKey(archiveWindow, vk, shift, ctrl);
        owltest::ProcessEvents();
    }
    int MemberIndex(const char* name) {
        for (std::int32_t i = 0; i < archiveWindow->count; ++i)
            if (std::string(archiveWindow->entries.at(i).name) == name) return i;
        ADD_FAILURE() << name << " is not listed";
        return -1;
    }
    void MarkMembers(std::initializer_list<const char*> names) {
        for (const char* n : names) archiveWindow->entries.at(MemberIndex(n)).attr |= TFname::Marked;
    }
    // The names the archive holds, in its order.
    std::vector<std::string> Members(const std::string& dosArchive) {
        std::vector<std::string> names;
        for (const TArchiveMember& m : ParseArchiveListing(Lha("l " + dosArchive))) names.push_back(m.entry.name);
        return names;
    }

    TArchiveWindow* archiveWindow = nullptr;
};
