#include "app/core/i18n.hpp"

namespace pf {

std::string tr(std::string_view english) { return std::string(english); }

}  // namespace pf
