#pragma once
// Temporary DOS drives for tests (under $TMPDIR, else /tmp): a fresh RUKAN_HOME with drive C: (its
// drive_c, holding WINDOWS and WINDOWS\TEMP) and drives D: and E: on fresh
// temporary folders. The current drive is C: at its root. Everything is
// removed again, faults cleared and the DOS layer reset at the end.
//
//   class MyTest : public TempDrives {};
//   TEST_F(MyTest, Copies) { makeFile('D', "sub/a.txt", "hello"); ... }
//
// Or as a member of any other fixture: `TempDrivesScope drives;`.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

class TempDrivesScope {
public:
    TempDrivesScope();
    ~TempDrivesScope();
    TempDrivesScope(const TempDrivesScope&) = delete;
    TempDrivesScope& operator=(const TempDrivesScope&) = delete;

    // RUKAN_HOME of the test.
    const std::string& home() const { return home_; }
    // Host path of a drive's root ('C', 'D', 'E') or of a path below it,
    // written with "/" in host names ("sub/My Report.pdf").
    std::string path(char drive, const std::string& relative = "") const;

    // Host entries, made directly (not through the DOS layer). Parent folders
    // are made as needed; mtime 0 leaves the time of creation.
    std::string makeFile(char drive, const std::string& relative, const std::string& content = "",
                         std::time_t mtime = 0);
    std::string makeDir(char drive, const std::string& relative, std::time_t mtime = 0);
    static void setMtime(const std::string& hostPath, std::time_t mtime);
    // The instant of a local date and time, as mktime reads it (the zone
    // decides summer time).
    static std::time_t localTime(int year, int month, int day, int hour, int minute, int second);
    static std::string readFile(const std::string& hostPath);
    static bool exists(const std::string& hostPath);  // without following a link

    // Points another letter at a new empty folder and returns that folder;
    // removeDrive deletes a letter's link, so the drive is missing.
    std::string addDrive(char drive);
    void removeDrive(char drive);

private:
    std::string base_, home_, oldHome_, oldCwd_;
    bool hadHome_ = false;
};

class TempDrives : public ::testing::Test, public TempDrivesScope {};
