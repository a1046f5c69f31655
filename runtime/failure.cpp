// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/failure.h"

#include "runtime/exceptions.h"
#include "runtime/fpenv.h"
#include "runtime/utf.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// If demangling fails, the mangled name is kept, and freeing a null result does nothing.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace

// Rethrowing sorts the failure by type; Exception is caught before std::exception, its base, so
// its class name, UTF-16 message and raise address are kept.
FailureReport DescribeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message(), e.RaiseAddress()};
    } catch (const std::exception& e) {
        // Exception's own reading of a byte message: UTF-8, else Latin-1.
        return {TypeName(typeid(e)), Exception(e.what()).Message(), nullptr};
    } catch (...) {
        return {"Exception", u"Unknown exception", nullptr};
    }
}

std::u16string ErrorBoxText(std::u16string_view message) {
    std::u16string text(message);
    // Only a last character above '.' gets a full stop: "Overflow" becomes "Overflow.", while
    // "Error!" (ending in 0x21) stays as it is.
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

std::u16string RecoverFromFailure(const std::exception_ptr& failure) {
    SetFloatingPointEnvironment();
    return ErrorBoxText(DescribeFailure(failure).message);
}
