#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/core/game.hpp"
#include "app/core/script.hpp"
#include "app/core/settings.hpp"
#include "platform/null/null_services.hpp"

int main(int argc, char** argv) {
    using namespace pf;
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(args, cl, error)) {
        std::cerr << "phonefixer: " << error << "\n" << "Try phonefixer --help.\n";
        return 2;
    }
    if (cl.help) {
        std::cout << usage();
        return 0;
    }
    NullDevices devices;
    Game game(findAssets(argv[0]), devices.services());
    std::ofstream logFile;
    if (!cl.log.empty()) {
        logFile.open(cl.log, std::ios::trunc);
        if (!logFile) {
            std::cerr << "phonefixer: cannot write the log file " << cl.log << "\n";
            return 2;
        }
        game.runtime().addLogSink([&](const std::string& line) { logFile << line << '\n' << std::flush; });
    }
    if (!game.launch(error)) {
        std::cerr << "phonefixer: " << error << "\n";
        return 1;
    }
    std::ifstream script(cl.script);
    if (!script) {
        std::cerr << "phonefixer: cannot read the script " << cl.script << "\n";
        return 2;
    }
    ScriptHooks hooks;
    hooks.dump = [&] { return dumpState(game.runtime()); };
    return runScript(game.runtime(), script, cl.script, hooks, std::cerr);
}
