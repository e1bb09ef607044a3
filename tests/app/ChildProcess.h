// Runs a program the way a user would, with its output kept in files, so a
// test can check exit codes and messages of the built command.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/AtomicFile.h"

// A file's whole text, or empty when it cannot be read (the run wrote nothing).
inline std::string FileText(const std::string& path) { return AtomicFile::Read(path).value_or(""); }

class ChildProcess {
  public:
    // `environment` entries ("NAME=value") replace or add to the test's own.
    ChildProcess(const std::vector<std::string>& arguments, const std::string& outputFolder,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const;
    // The exit code, or 128 + the signal that ended it; a child still running
    // after `timeoutSeconds` is killed and reads as -1.
    int Wait(double timeoutSeconds = 120);

    std::string Stdout() const;
    std::string Stderr() const;

    // The citybite command under test: $CITYBITE_BIN, else the one this build made.
    static std::string CitybitePath();

  private:
    pid_t pid_ = -1;
    std::string outPath_, errPath_;
};
