#include "platform/registry.hpp"

#include <algorithm>

namespace pf {

const char* settingTypeName(SettingType t) {
    switch (t) {
    case SettingType::number: return "a number";
    case SettingType::integer: return "a whole number";
    case SettingType::boolean: return "true or false";
    case SettingType::text: return "a string";
    case SettingType::object: return "an object name";
    }
    return "a value";
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : entries_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace pf
