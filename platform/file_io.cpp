/*
 * Reads files under a size cap and writes new ones through a temporary file. Both writers call
 * writeTemporary(), which leaves a complete, flushed file beside the target; replaceFile() then
 * renames it over the target, while writeDatedFile() links it to a free name and drops the
 * temporary one. The folder is synced last, because the new name is stored there. The temporary
 * name carries the process id, which removeStaleTemporaryFiles() reads back to learn whether its
 * writer still runs.
 */
#include "platform/file_io.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace pf {

namespace {

// Uses a larger unit only when it divides evenly: 65536 gives "64 KB", but 1500 stays "1500
// bytes".
std::string sizeName(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

const char* kindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    // Only refusedTarget() can get here, as its lstat() looks at the link itself; fstat() on an
    // open file describes what the link led to.
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

bool readSmallFile(const std::filesystem::path& path, std::size_t cap, std::string& out, std::string& error) {
    const std::string name = path.string();
    // Non-blocking, so opening a FIFO with no writer returns at once and is refused below.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = name + ": cannot open: " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // even if the path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = name + ": is " + std::string(kindName(st.st_mode)) + ", not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > cap) {
        error = name + ": is " + std::to_string(st.st_size) + " bytes, over the limit of " + sizeName(cap);
        ::close(fd);
        return false;
    }
    out.clear();
    // The spare byte lets the loop meet the end of the file without growing the buffer: 100 bytes
    // fill 100 of 101, and the next read returns 0.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == out.size()) {
            if (out.size() > cap) break;  // it grew while being read
            // One byte over the cap is enough to prove the file too large, so the buffer never
            // grows past cap + 1.
            out.resize(std::min(out.size() * 2, cap + 1));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = name + ": cannot read: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > cap) {
        error = name + ": is over the limit of " + sizeName(cap);
        return false;
    }
    // Drops the spare room, and also fits a file that shrank after its size was taken.
    out.resize(have);
    return true;
}

std::string refusedTarget(const std::filesystem::path& path) {
    struct stat st {};
    // A failed lstat() counts as a missing file; the write that follows then reports its own
    // error.
    if (::lstat(path.string().c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    return path.string() + " is " + kindName(st.st_mode) + "; the game writes only regular files";
}

namespace {

// Writes bytes to a new temporary file beside path and flushes it to the disk; its name in tmp. The reason on failure,
// the temporary file then removed.
std::string writeTemporary(const std::filesystem::path& path, std::string_view bytes, std::string& tmp) {
    // mkstemp() fills in the six X in place. Staying in the target's folder keeps both names on
    // one filesystem, which rename() and link() require.
    tmp = path.string() + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return std::strerror(errno);
    ::fchmod(fd, 0644);  // mkstemp makes it private; these files are for the family to read
    std::string reason;
    std::size_t done = 0;
    // write() may take only part of the bytes, so the loop goes on from done. Empty bytes skip it
    // and leave an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure, or the loop could spin forever.
        if (n <= 0) {
            reason = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // EINVAL means this kind of file cannot be synced, which is not treated as a lost write.
    if (reason.empty() && ::fsync(fd) != 0 && errno != EINVAL) reason = std::strerror(errno);
    // close() can report a late write error. It runs even after an earlier failure, whose reason
    // is kept.
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    if (!reason.empty()) ::unlink(tmp.c_str());
    return reason;
}

// Best effort: the file already has its name by now, so a failure here is not reported.
void syncFolderOf(const std::filesystem::path& path) {
    int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const std::string name = path.string();
    // Must come before the rename, which would replace a link or a FIFO itself.
    if (std::string refused = refusedTarget(path); !refused.empty()) {
        error = "cannot write " + refused;
        return false;
    }
    std::string tmp;
    std::string reason = writeTemporary(path, bytes, tmp);
    if (reason.empty() && ::rename(tmp.c_str(), name.c_str()) != 0) {
        // Taken before unlink(), which may overwrite errno.
        reason = std::strerror(errno);
        ::unlink(tmp.c_str());
    }
    if (!reason.empty()) {
        error = "cannot write " + name + ": " + reason;
        return false;
    }
    syncFolderOf(path);
    return true;
}

std::filesystem::path writeDatedFile(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::string& extension, std::string_view bytes, std::string& error) {
    // Only a proposal; link() below decides whether the name is really free.
    std::filesystem::path name = datedFileName(folder, prefix, extension);
    std::string tmp;
    if (std::string reason = writeTemporary(name, bytes, tmp); !reason.empty()) {
        error = "cannot write " + name.string() + ": " + reason;
        return {};
    }
    // A hard link never replaces a file, so two games taking one name cannot lose a picture: the second takes the next.
    std::string stem = name.stem().string();
    for (int n = 2; ::link(tmp.c_str(), name.c_str()) != 0; ++n) {
        // Only a taken name is worth another try; the last suffix tried is " (1000)".
        if (errno != EEXIST || n > 1000) {
            error = "cannot write " + name.string() + ": " + std::strerror(errno);
            ::unlink(tmp.c_str());
            return {};
        }
        name = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    }
    ::unlink(tmp.c_str());
    syncFolderOf(name);
    return name;
}

int removeStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    // Collected first and removed after the walk, so the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> stale;
    std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        std::size_t mark = name.rfind(".tmp-");
        struct stat st {};
        if (mark == std::string::npos || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Skips the five characters of ".tmp-" and stops at the next dash:
        // "a.json.tmp-4312-Xy12Zq" gives 4312. Without digits the result is 0, which counts as not
        // running.
        long pid = std::strtol(name.c_str() + mark + 5, nullptr, 10);
        // Signal 0 sends nothing and only tests for the process; EPERM means it exists under
        // another user.
        bool running = pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        // The age limit covers an id that has since passed to another program.
        if (!running || now - st.st_mtime > 3600) stale.push_back(entry.path());
    }
    int removed = 0;
    for (const auto& path : stale) removed += std::filesystem::remove(path, ec) ? 1 : 0;
    return removed;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Holds the text that entry points into, so it must live until the folder is copied into the
    // returned path.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

std::filesystem::path expandHome(const std::string& path) {
    // "~name" is not expanded and comes back unchanged.
    if (path != "~" && path.rfind("~/", 0) != 0) return path;
    std::filesystem::path home = homeFolder();
    if (home.empty()) return path;
    return path.size() <= 2 ? home : home / path.substr(2);
}

std::filesystem::path datedFileName(const std::filesystem::path& folder, const std::string& prefix,
                                    const std::string& extension) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, " %Y-%m-%d %H.%M.%S", &local);
    std::string base = prefix + stamp;
    std::filesystem::path name = folder / (base + extension);
    std::error_code ec;
    // A name found free here can be taken a moment later, which is why writeDatedFile() does not
    // rely on it.
    for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
        name = folder / (base + " (" + std::to_string(n) + ")" + extension);
    return name;
}

}  // namespace pf
