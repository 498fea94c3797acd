// The host's <windows.h> and <tchar.h> against the toolchain's: each of the
// host's constants has the toolchain's value, and each generic name maps
// where the toolchain maps it in a build without UNICODE. The rows are made
// from the host headers at build time; a name the toolchain lacks does not
// compile.
#include <windows.h>
#include <tchar.h>

#include <gtest/gtest.h>

#include <stdint.h>

namespace {

template <typename T>
long long Value(T value) {
  return (long long)value;
}
template <typename T>
long long Value(T* pointer) {
  return (long long)(intptr_t)pointer;
}

#define STRING(x) #x
#define EXPANDED(x) STRING(x)

TEST(HostHeaders, EachConstantHasTheToolchainsValue) {
#define CONSTANT(name, value) EXPECT_EQ(Value(name), Value(value)) << #name " is " #value " on the host";
#define ALIAS(name, other)
#include "host_constants.inc"
#undef CONSTANT
#undef ALIAS
}

// Both sides expanded by the toolchain's headers: a generic function name
// ends in the same A function, a constant named after another in the same text.
TEST(HostHeaders, EachAliasMapsWhereTheToolchainsDoes) {
#define CONSTANT(name, value)
#define ALIAS(name, other) EXPECT_STREQ(EXPANDED(other), EXPANDED(name)) << #name " is " #other " on the host";
#include "host_constants.inc"
#undef CONSTANT
#undef ALIAS
}

}  // namespace
