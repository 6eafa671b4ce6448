// Whether the tests run in an AddressSanitizer build, where memory figures
// say little (freed memory is held back in a quarantine of 256 MB) and no
// address-space limit can be set (the shadow memory reserves terabytes).
#pragma once

namespace showpic::make::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool BuiltWithAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool BuiltWithAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool BuiltWithAddressSanitizer = false;
#endif

}  // namespace showpic::make::testing
