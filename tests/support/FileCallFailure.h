// Makes one operating-system call behind AtomicFile fail, the way a failing
// disk would: the n-th call of one kind returns -1 with `error`. Every other
// call goes through. The real calls come back when the object goes.
#pragma once

#include <cerrno>
#include <string>

#include "platform/FileSystemCalls.h"

class FileCallFailure {
  public:
    enum class Call { Open, Read, Write, Fsync, Close, Rename };

    FileCallFailure(Call call, int nth, int error = EIO);
    ~FileCallFailure();
    FileCallFailure(const FileCallFailure&) = delete;
    FileCallFailure& operator=(const FileCallFailure&) = delete;

    // The chosen call was reached and failed.
    bool happened() const { return seen_ >= nth_; }
    static std::string Name(Call call);

  private:
    bool FailsNow(Call call);

    Call call_;
    int nth_;
    int error_;
    int seen_ = 0;
};
