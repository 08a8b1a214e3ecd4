/*
 * Opens https links in the system's browser and keeps the reason when that fails. On Linux open
 * spawns the opener program and records it in running_; poll collects those that ended without
 * waiting, finish waits for the rest, and both hand the exit status to ended, which decides
 * whether it was a failure. Elsewhere SDL opens the link and reports at once, so poll and finish
 * have nothing to do. Either way failed stores the reason until takeFailure hands it out.
 */
#include "platform/sdl/links.hpp"

#include <SDL.h>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace pf {

namespace {

// An opener that gives up later than this has shown something (a browser that ran and closed).
constexpr double kFailureWithinSeconds = 10;

double seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

}  // namespace

SdlLinks::SdlLinks(std::function<void()> leaveFullscreen, Log log, std::string opener)
    : leaveFullscreen_(std::move(leaveFullscreen)), log_(std::move(log)), opener_(std::move(opener)) {}

// Blocks until each opener still running has exited.
SdlLinks::~SdlLinks() { finish(); }

void SdlLinks::open(const std::string& url) {
    // The prefix must match exactly, in lower case. A refused link is logged but leaves no failure
    // for takeFailure.
    if (url.rfind("https://", 0) != 0) {
        log_("link: not opened, only https links open: " + url);
        return;
    }
    if (leaveFullscreen_) leaveFullscreen_();
    log_("link: opening " + url);
#if defined(__linux__)
    pid_t pid = 0;
    // The url is passed as one argument with no shell between, so characters such as & and ? reach
    // the opener unchanged.
    char* argv[] = {opener_.data(), const_cast<char*>(url.c_str()), nullptr};
    // posix_spawnp returns the error number itself instead of setting errno.
    if (int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv, environ); rc != 0) {
        failed(url, opener_ + " could not be started (" + std::strerror(rc) + ")");
        return;
    }
    running_.push_back({static_cast<int>(pid), url, seconds()});
#else
    if (SDL_OpenURL(url.c_str()) != 0) failed(url, SDL_GetError());
#endif
}

void SdlLinks::poll() {
#if defined(__linux__)
    for (std::size_t i = 0; i < running_.size();) {
        int status = 0;
        pid_t rc = waitpid(running_[i].pid, &status, WNOHANG);
        if (rc == 0) {
            ++i;
            continue;
        }
        // Copied out because ended still needs the entry after the erase. The next entry slides
        // into place i, so i does not advance here.
        Launch launch = running_[i];
        running_.erase(running_.begin() + static_cast<long>(i));
        if (rc == launch.pid) ended(launch, status);
    }
#endif
}

void SdlLinks::finish() {
#if defined(__linux__)
    for (const Launch& launch : running_) {
        int status = 0;
        pid_t rc;
        do {
            // A signal can interrupt the wait before the child has ended, so it is tried again.
            rc = waitpid(launch.pid, &status, 0);
        } while (rc < 0 && errno == EINTR);
        if (rc == launch.pid) ended(launch, status);
    }
    running_.clear();
#endif
}

void SdlLinks::ended(const Launch& launch, int status) {
#if defined(__linux__)
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Time counts to the moment the exit is noticed, not when it happened, so poll has to run
    // often. Exit code 3 noticed after 2 seconds is a failure; after 12 it is ignored.
    if (ok || seconds() - launch.started > kFailureWithinSeconds) return;
    // 127 is the shell's "not found", which the spawn reports when the opener is missing.
    std::string why = WIFEXITED(status) && WEXITSTATUS(status) == 127
                          ? opener_ + " is not installed"
                          : opener_ + " found no program to open it (exit code " +
                                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    failed(launch.url, why);
#else
    (void)launch;
    (void)status;
#endif
}

void SdlLinks::failed(const std::string& url, const std::string& why) {
    log_("link: could not open " + url + ": " + why);
    // A later failure replaces one not yet taken.
    failure_ = why;
}

std::optional<std::string> SdlLinks::takeFailure() {
    std::optional<std::string> why;
    // The swap leaves failure_ empty, so each reason is handed out once.
    why.swap(failure_);
    return why;
}

}  // namespace pf
