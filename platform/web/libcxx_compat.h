#pragma once

// What the C++ library of Debian's Emscripten (libc++ 13) still lacks of
// C++20 and the game's code uses. The browser build puts this in front of
// every file it compiles; with a newer library it adds nothing.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>

// The standard's own names, filled in where the library left them out.
namespace std {  // NOLINT(cert-dcl58-cpp)

// Floating-point to_chars with a precision prints what printf prints with
// %.*e, %.*f or %.*g for the same format and precision, so this is that.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    char text[512];
    const int length = std::snprintf(text, sizeof text, pattern, precision, value);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text || length > last - first) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, errc{}};
}

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
// An array whose elements are left as they come, for a caller that writes
// them before it reads them.
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}
#endif

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std

#endif
