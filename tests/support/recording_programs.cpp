#include "support/recording_programs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

RecordingPrograms::RecordingPrograms(const std::string& parent, std::initializer_list<const char*> names) {
    bin_ = parent + "/fake-bin";
    calls_ = parent + "/fake-calls";
    ::mkdir(bin_.c_str(), 0755);
    ::mkdir(calls_.c_str(), 0755);
    for (const char* name : names) {
        const std::string script = bin_ + "/" + name;
        // Written aside and renamed, so a reader never sees half a call.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "f=\"" << calls_ << "/$$\"\n"
                                 "{ echo \"" << name << "\"; pwd -P; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
                                 " > \"$f.part\" && mv \"$f.part\" \"$f.call\"\n";
        ::chmod(script.c_str(), 0755);
    }
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
}

RecordingPrograms::~RecordingPrograms() { ::setenv("PATH", oldPath_.c_str(), 1); }

bool RecordingPrograms::next(Call& call) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::string found;
        if (DIR* d = ::opendir(calls_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n.size() > 5 && n.compare(n.size() - 5, 5, ".call") == 0) {
                    found = calls_ + "/" + n;
                    break;
                }
            }
            ::closedir(d);
        }
        if (!found.empty()) {
            std::ifstream in(found, std::ios::binary);
            call = Call();
            std::getline(in, call.program);
            std::getline(in, call.directory);
            for (std::string a; std::getline(in, a, '\0');) call.args.push_back(a);
            in.close();
            std::remove(found.c_str());
            return true;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool RecordingPrograms::none(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    DIR* d = ::opendir(calls_.c_str());
    if (!d) return true;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".call") == 0) any = true;
    }
    ::closedir(d);
    return !any;
}
