/*
 * Replaces entries in the current FileSystemCalls table with wrappers that count calls of one kind
 * and fail the n-th with a chosen errno. Apart from close, a wrapper asks FailsNow first and
 * forwards to the system call only when told not to fail. The wrappers capture `this`, so they are
 * valid only while the object lives; its destructor restores the system table, which also means
 * two of these objects do not nest.
 */
#include "FileCallFailure.h"

FileCallFailure::FileCallFailure(Call call, int nth, int error) : call_(call), nth_(nth), error_(error) {
    FileSystemCalls real = FileSystemCalls::System();
    FileSystemCalls& calls = FileSystemCalls::Current();
    calls.open = [this, real](const char* path, int flags, mode_t mode) {
        return FailsNow(Call::Open) ? -1 : real.open(path, flags, mode);
    };
    calls.read = [this, real](int fd, void* buffer, size_t size) {
        return FailsNow(Call::Read) ? ssize_t{-1} : real.read(fd, buffer, size);
    };
    calls.write = [this, real](int fd, const void* buffer, size_t size) {
        return FailsNow(Call::Write) ? ssize_t{-1} : real.write(fd, buffer, size);
    };
    calls.fsync = [this, real](int fd) { return FailsNow(Call::Fsync) ? -1 : real.fsync(fd); };
    // A failed close still releases the descriptor, as on Linux.
    calls.close = [this, real](int fd) {
        // Closing before FailsNow also lets the chosen errno be set last.
        int result = real.close(fd);
        return FailsNow(Call::Close) ? -1 : result;
    };
    calls.rename = [this, real](const char* from, const char* to) {
        return FailsNow(Call::Rename) ? -1 : real.rename(from, to);
    };
}

FileCallFailure::~FileCallFailure() { FileSystemCalls::Current() = FileSystemCalls::System(); }

bool FileCallFailure::FailsNow(Call call) {
    // Calls of another kind stop at the first test and are not counted. With nth 2, the first
    // match passes, the second fails and the third passes again.
    if (call != call_ || ++seen_ != nth_) return false;
    errno = error_;
    return true;
}

std::string FileCallFailure::Name(Call call) {
    switch (call) {
        case Call::Open:
            return "open";
        case Call::Read:
            return "read";
        case Call::Write:
            return "write";
        case Call::Fsync:
            return "fsync";
        case Call::Close:
            return "close";
        case Call::Rename:
            return "rename";
    }
    return "?";
}
