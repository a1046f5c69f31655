#include "runtime/exceptions.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

// noinline: the return address then points into the code that raised the fault.
namespace {
template <class E> [[noreturn, gnu::noinline]] void Raise(const void* address) {
    E e;
    e.SetRaiseAddress(address);
    throw e;
}
} // namespace

[[gnu::noinline]] void RaiseInvalidOp() {
    Raise<EInvalidOp>(__builtin_return_address(0));
}
[[gnu::noinline]] void RaiseZeroDivide() {
    Raise<EZeroDivide>(__builtin_return_address(0));
}
[[gnu::noinline]] void RaiseOverflow() {
    Raise<EOverflow>(__builtin_return_address(0));
}
