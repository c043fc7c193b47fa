#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// The readable name of a class, as the compiler spells it.
[[nodiscard]] std::string Demangle(const char* mangled);

template <class T>
[[nodiscard]] std::string TypeName() {
    return Demangle(typeid(T).name());
}

}  // namespace platform
