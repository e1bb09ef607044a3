/*
 * Wraps the POSIX file calls in a table and shares one changeable copy of it, so an entry replaced
 * there reaches whoever calls through it later.
 */
#include "platform/FileSystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

FileSystemCalls FileSystemCalls::System() {
    // Positional: the order must match the struct's fields.
    return {
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); },
        [](int fd, const void* buffer, size_t size) { return ::write(fd, buffer, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return std::rename(from, to); },
    };
}

FileSystemCalls& FileSystemCalls::Current() {
    static FileSystemCalls calls = System();
    return calls;
}
