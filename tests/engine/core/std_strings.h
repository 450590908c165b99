// The engine's strings as standard strings, for comparisons in the tests' expectations.
#pragma once

#include <string>

#include "engine/core/string.h"

namespace lumora {

inline std::string Str(const String& s) {
    return std::string(s.c_str(), s.length());
}
inline std::u16string Str(const WString& s) {
    return std::u16string(s.c_str(), s.length());
}

}  // namespace lumora
