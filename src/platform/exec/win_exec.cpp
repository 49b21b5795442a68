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
// has to, and tells `ended`. When no thread can be had, the program is
// collected (and `ended` told) by a later start instead.
void reap(pid_t pid, std::function<void()> ended) {
    struct Pending {
        pid_t pid;
        std::function<void()> ended;
    };
    static std::mutex lock;
    static std::vector<Pending> pending;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto it = pending.begin(); it != pending.end();) {
            if (::waitpid(it->pid, nullptr, WNOHANG) == 0) {
                ++it;
                continue;
            }
            if (it->ended) it->ended();
            it = pending.erase(it);
        }
    }
    try {
        std::thread([pid, ended] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            if (ended) ended();
        }).detach();
    } catch (...) {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back({pid, std::move(ended)});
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

int spawn(const Command& command, std::function<void()> ended) {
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
    reap(pid, std::move(ended));
    return 0;
}

}  // namespace exec

unsigned exec::start(const char* line, std::function<void()> ended) {
    Command command;
    if (!plan(line, command) || spawn(command, std::move(ended)) != 0)
        return 2;
    return 33;
}

unsigned WinExec(const char* line, unsigned show) { return exec::start(line, {}); }
