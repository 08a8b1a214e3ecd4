#include "game/next_steps.hpp"
#include "game/phones.hpp"

namespace pf {

// Any phone will do; they are shown in the order of the table.
std::vector<NextStep> selectionNextSteps(std::span<const Phone> phones) {
    std::vector<NextStep> steps;
    for (const Phone& p : phones) steps.push_back({.act = NextStep::tap, .object = p.body});
    steps.push_back({.act = NextStep::tap, .object = "Next_Button"});
    return steps;
}

}  // namespace pf
