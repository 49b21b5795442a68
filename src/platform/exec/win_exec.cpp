// WinExec: planning a command line and starting it detached.
#include "platform/exec/exec.h"
#include "platform/exec/exec_internal.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace exec {

using namespace detail;

namespace {

// A reaper thread waits for each program so that the program loop never
// has to. When no thread can be had, the program is collected by a later
// start instead.
void reap(pid_t pid) {
    static std::mutex lock;
    static std::vector<pid_t> pending;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto it = pending.begin(); it != pending.end();)
            it = ::waitpid(*it, nullptr, WNOHANG) == 0 ? it + 1 : pending.erase(it);
    }
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(pid);
    }
}

}  // namespace

bool plan(const char* line, Command& out) {
    out = Command();
    if (!line)
        return false;
    const std::vector<Word> words = splitWords(line, false);
    if (words.empty())
        return false;
    out.directory = currentHostDirectory();
    if (out.directory.empty())
        return false;
    std::vector<std::string> args;
    for (std::size_t i = 1; i < words.size(); ++i)
        args.push_back(argumentWord(words[i].text));
    std::string batchPath;
    switch (resolveProgram(words.front().text, args, out.argv, batchPath)) {
    case Found::Nothing:
        return false;
    case Found::Program:
        return true;
    case Found::Batch: {
        std::string script;
        if (!batchScript(batchPath, script))
            return false;
        out.argv = {"/bin/sh", "-c", script};
        return true;
    }
    }
    return false;
}

int spawn(const Command& command) {
    if (command.argv.empty())
        return EINVAL;
    std::vector<char*> argv;
    for (const std::string& a : command.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The environment of the directory the program starts in.
    const std::string pwd = "PWD=" + command.directory;
    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "PWD=", 4) != 0)
            envp.push_back(*e);
    }
    envp.push_back(const_cast<char*>(pwd.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, command.directory.c_str());
    // A session of its own: no hang-up or interrupt of RUKAN's terminal
    // reaches it, and it outlives RUKAN. Signal state starts afresh.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        return error;
    reap(pid);
    return 0;
}

}  // namespace exec

unsigned WinExec(const char* line, unsigned show) {
    exec::Command command;
    if (!exec::plan(line, command) || exec::spawn(command) != 0)
        return 2;
    return 33;
}
