/*
 * Builds the two descriptions from the os-release file, uname and SDL, leaving out whatever cannot
 * be read.
 */
#include "platform/sdl/system_info.hpp"

#include <SDL.h>
#include <sys/utsname.h>

#include <fstream>

namespace pf {

std::string systemDescription() {
    std::string out;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            out = line.substr(12);
            // Quotes go only as a pair; the size check keeps a lone quote, which is both front and
            // back, from counting as two.
            if (out.size() >= 2 && out.front() == '"' && out.back() == '"') out = out.substr(1, out.size() - 2);
            break;
        }
    utsname u{};
    if (uname(&u) == 0) {
        if (!out.empty()) out += ", ";
        out += std::string(u.sysname) + " " + u.release + " " + u.machine;
    }
    // SDL's platform name stands in only when both sources gave nothing.
    return out.empty() ? SDL_GetPlatform() : out;
}

std::string sdlVersion() {
    SDL_version v;
    SDL_GetVersion(&v);
    return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace pf
