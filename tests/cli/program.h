// Runs the installed-to-be program as a user's shell would: no display in
// its environment, its standard error captured, its exit status returned.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"

extern char** environ;

namespace testsupport {

struct ProgramRun {
    int status = -1;  // the exit status, or 128 + signal
    std::string err;  // standard error
    std::string out;  // standard output
};

// The environment without anything that would reach a display.
inline std::vector<std::string> environmentWithoutDisplay()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0
            || entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    return env;
}

// Starts the program; `whileRunning` gets its process id (a test may signal it).
// `extraEnv` entries ("NAME=value") come after the inherited ones and win.
template <class WhileRunning>
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& scratch, WhileRunning whileRunning,
                      const std::vector<std::string>& extraEnv = {})
{
    const std::string errPath = scratch + "/program.err";
    const std::string outPath = scratch + "/program.out";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argStore{POLYCHORIC_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = environmentWithoutDisplay();
    for (const std::string& e : extraEnv) {
        const std::string name = e.substr(0, e.find('=') + 1);
        std::erase_if(envStore, [&](const std::string& have) { return have.rfind(name, 0) == 0; });
        envStore.push_back(e);
    }
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return run;
    }
    posix_spawn_file_actions_destroy(&files);
    whileRunning(pid);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.err = readBytes(errPath);
    run.out = readBytes(outPath);
    return run;
}

// Waits until the running program's standard error (in `scratch`) holds
// `text`: false after a minute, so that a test fails instead of hanging.
// A signal sent after its first line meets the program's own handler, which
// is in place before it writes anything; a signal sent after a guessed time
// may come before it, on a loaded machine, or after the run, on a fast one.
inline bool untilErrorHolds(const std::string& scratch, const std::string& text)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (readBytes(scratch + "/program.err").find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline ProgramRun runProgram(const std::vector<std::string>& args, const std::string& scratch)
{
    return runProgram(args, scratch, [](pid_t) {});
}

}  // namespace testsupport
