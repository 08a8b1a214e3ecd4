// What a log line says about the machine a session ran on:
//   systemDescription()  "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64"
//   sdlVersion()         "SDL 2.26.5" (the library loaded, not the headers built against)
#pragma once

#include <string>

namespace pf {

std::string systemDescription();
std::string sdlVersion();

}  // namespace pf
