// The operating-system calls behind AtomicFile, gathered in one table that can
// be swapped, so a rehearsal can make any single step of a read or write fail
// the way a full, failing or read-only disk does.
#pragma once

#include <sys/types.h>

#include <functional>

struct FileSystemCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    std::function<ssize_t(int fd, const void* buffer, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;

    // The real calls of the operating system.
    static FileSystemCalls System();
    // The table in use; System() unless replaced.
    static FileSystemCalls& Current();
};
