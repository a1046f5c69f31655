// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/exceptions.h"

#include "runtime/utf.h"

#include <utility>

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

Exception::Exception(const char* message) : utf8_(message) {
    if (std::optional<std::u16string> text = FromUtf8(utf8_)) {
        message_ = std::move(*text);
        return;
    }
    // Not UTF-8: read as Latin-1, so no byte is lost.
    message_.assign(utf8_.begin(), utf8_.end());
    for (char16_t& c : message_)
        c &= 0xFF;
    utf8_ = ToUtf8(message_);
}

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
