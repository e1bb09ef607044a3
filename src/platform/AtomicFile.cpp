/*
 * Replaces and reads whole files, with most system calls going through FileSystemCalls::Current().
 * Write fills a temporary file, syncs and closes it, renames it and then syncs the folder; a
 * failure before the rename removes the temporary file and returns through Fail.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/FileSystemCalls.h"
#include "platform/Log.h"

namespace {
// The message is built from errno, so a caller that cleans up first must put the failed call's
// value back.
AtomicFile::WriteResult Fail(const std::string& what, const std::string& path) {
    Log::Error(what + " " + path + ": " + std::strerror(errno));
    return {};
}

bool WriteAll(int fd, const std::string& text) {
    auto& os = FileSystemCalls::Current();
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text: if 4 of 10 bytes went out, the next call starts
        // at offset 4 with 6 left.
        ssize_t n = os.write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so it is simply repeated.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only on the disk once its folder is; false (with a warning)
// when that cannot be made sure.
bool SyncFolder(const std::string& path) {
    auto& os = FileSystemCalls::Current();
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    int fd = os.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    bool synced = fd >= 0 && os.fsync(fd) == 0;
    if (!synced)
        Log::Warning("Wrote " + path + ", but it may not be on the disk yet: could not sync its folder " +
                     folder + ": " + std::strerror(errno));
    // Closed after the warning, since close may change the errno the warning prints.
    if (fd >= 0) os.close(fd);
    return synced;
}
}  // namespace

namespace AtomicFile {

WriteResult Write(const std::string& path, const std::string& text) {
    auto& os = FileSystemCalls::Current();
    // Beside the target, because a rename cannot cross file systems.
    std::string temp = path + ".tmp";
    int fd = os.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("Could not create", temp);
    // The data must be synced before the rename, or a crash could leave the new name pointing at
    // incomplete contents.
    if (!WriteAll(fd, text) || os.fsync(fd) != 0) {
        int saved = errno;
        os.close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return Fail("Could not write", temp);
    }
    // Close can report a late write error, so it still counts as a failed write.
    if (os.close(fd) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail("Could not close", temp);
    }
    if (os.rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail("Could not replace", path);
    }
    // A failed folder sync leaves `replaced` true, as the rename has already happened.
    return {true, SyncFolder(path)};
}

std::optional<std::string> Read(const std::string& path) {
    auto& os = FileSystemCalls::Current();
    int fd = os.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = os.read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            os.close(fd);
            errno = saved;
            return std::nullopt;
        }
        // Zero means end of file, so an empty file gives an empty string and not nullopt.
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    os.close(fd);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Remove(const std::string& path) {
    std::error_code ec;
    // False both when nothing was there and when removal failed; the error code keeps it from
    // throwing.
    return std::filesystem::remove(path, ec);
}

}  // namespace AtomicFile
