/*
 * Gives each SettingType a phrase with its article, ready for a message; a value outside the enum
 * yields "a value".
 */
#include "platform/registry.hpp"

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

}  // namespace pf
