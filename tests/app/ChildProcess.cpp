/*
 * Starts a program for a test, sends its output to two files and waits for it with a time limit.
 * The process id carries the state: it is positive while there is a child to signal or collect,
 * and -1 once there is none. Output is read back from the files, so it can still be read after the
 * child has ended.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {
// An override takes the place of the inherited entry with the same name: "A=2" drops "A=1" and is
// added at the end.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& o : overrides)
            if (o.substr(0, o.find('=')) == name) replaced = true;
        if (!replaced) merged.push_back(entry);
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

// The pointers lead into `words`, which must stay alive and unchanged while they are used. The
// closing null marks the end of the list for posix_spawn().
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (auto& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}
}  // namespace

// The first argument must be there and be the program's path, as PATH is not searched. The output
// files are emptied at each start, so children sharing a folder overwrite each other's output.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& outputFolder,
                           const std::vector<std::string>& environment)
    : outPath_(outputFolder + "/child-stdout.txt"), errPath_(outputFolder + "/child-stderr.txt") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argv = arguments;
    std::vector<std::string> env = MergedEnvironment(environment);
    auto argvPointers = Pointers(argv);
    auto envPointers = Pointers(env);
    if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // A wait of zero seconds collects a finished child and kills one still running, so neither
    // outlives this object.
    if (pid_ > 0) Wait(0);
}

void ChildProcess::Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Wait(double timeoutSeconds) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        // The child is asked about before the clock, so one that has already ended gives its exit
        // code even with a timeout of 0.
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The system may give a collected id to another process, so it is forgotten; a second Wait()
    // returns -1.
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by a signal is reported the way shells do it: signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::string ChildProcess::Stdout() const { return FileText(outPath_); }
std::string ChildProcess::Stderr() const { return FileText(errPath_); }

std::string ChildProcess::CitybitePath() {
    const char* fromEnvironment = std::getenv("CITYBITE_BIN");
    // A variable that is set but empty counts as not set.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : CITYBITE_BIN_DEFAULT;
}
