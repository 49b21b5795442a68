#pragma once
// Fake host programs for tests of launching: each records the call it got
// (its own name, its working directory and its arguments, each exactly as it
// arrived) and ends. They live in a folder of their own that is put first on
// PATH while the object lives.
//
//   RecordingPrograms fake(home(), {"rec", "xdg-open"});
//   ... WinExec("rec A.TXT", 1) ...
//   RecordingPrograms::Call call;
//   ASSERT_TRUE(fake.next(call));   // waits for the program to have run
#include <initializer_list>
#include <string>
#include <vector>

class RecordingPrograms {
public:
    RecordingPrograms(const std::string& parent, std::initializer_list<const char*> names);
    ~RecordingPrograms();
    RecordingPrograms(const RecordingPrograms&) = delete;
    RecordingPrograms& operator=(const RecordingPrograms&) = delete;

    struct Call {
        std::string program;    // the name it was installed under
        std::string directory;  // its working directory, symbolic links resolved
        std::vector<std::string> args;
    };
    // The next call, waiting up to ten seconds for one; false when none came.
    bool next(Call& call);
    // True when no call comes within the time given.
    bool none(int milliseconds = 300);

    const std::string& folder() const { return bin_; }

private:
    std::string bin_, calls_, oldPath_;
};
