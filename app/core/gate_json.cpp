/*
 * Writes the open card as a JSON object, or null while it is closed, and splices that text into a
 * finished dump without parsing it.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/core/gate.hpp"

namespace pf {

namespace {

// Indexed by the value of State, so the order must follow the enum.
constexpr const char* kPhases[] = {"closed", "hold", "answer", "wait"};

// Four decimals hide the float's tail: -0.35f would otherwise print as -0.3499999940395355.
nlohmann::ordered_json point(Vec2 p) { return {std::round(p.x * 1e4) / 1e4, std::round(p.y * 1e4) / 1e4}; }

}  // namespace

std::string gateJson(const GrownUpGate& gate) {
    if (!gate.isOpen()) return "null";
    // An explicit array, so that it prints as [] rather than null outside the answer.
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    if (gate.state() == GrownUpGate::State::answer)
        for (const GrownUpGate::Key& k : GrownUpGate::keys())
            keys.push_back({{"label", k.label}, {"position", point(k.at.centre)}});
    nlohmann::ordered_json j = {{"unlocks", unlockName(gate.unlocks())},
                        {"phase", kPhases[static_cast<int>(gate.state())]},
                        {"title", gate.title()},
                        {"question", gate.question()},
                        {"lock", point(GrownUpGate::holdButton().centre)},
                        {"keys", keys},
                        {"answer", gate.answerLabels()},
                        {"wait", gate.state() == GrownUpGate::State::wait ? nlohmann::ordered_json(gate.secondsLeft())
                                                                           : nlohmann::ordered_json()}};
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);  // a text never throws
}

std::string withGate(const std::string& dump, const GrownUpGate& gate) {
    std::size_t end = dump.rfind('}');
    if (end == std::string::npos) return dump;
    // Steps back over the blanks before the closing brace, so the comma directly follows the last
    // field. Text without a brace has already been returned unchanged.
    std::size_t last = dump.find_last_not_of(" \n", end == 0 ? 0 : end - 1);
    return dump.substr(0, last + 1) + ",\n  \"gate\": " + gateJson(gate) + "\n" + dump.substr(end);
}

}  // namespace pf
