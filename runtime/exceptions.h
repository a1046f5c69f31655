// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exception classes of the calculator: every failure of a run is one of these, carrying the
// one message text that the error box shows.
#pragma once

#include <exception>
#include <string>

// The message is UTF-16, as the texts of fields and boxes are; what() gives it as UTF-8.
class Exception : public std::exception {
  public:
    explicit Exception(std::u16string message);
    // A message written in the code, in UTF-8 (any other bytes are read as Latin-1).
    explicit Exception(const char* message);

    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
    // The class name as the start-up failure box names it.
    virtual const char* ClassName() const noexcept { return "Exception"; }
    // Where the exception was made (return address of the raising code), for the start-up box.
    const void* RaiseAddress() const noexcept { return raiseAddress_; }
    void SetRaiseAddress(const void* address) noexcept { raiseAddress_ = address; }

  private:
    std::u16string message_;
    std::string utf8_;
    const void* raiseAddress_ = nullptr;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// The faults that the processor or the operating system signals.
class EExternal : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EExternal"; }
};

class EMathError : public EExternal {
  public:
    using EExternal::EExternal;
    const char* ClassName() const noexcept override { return "EMathError"; }
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
    const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

// Out-of-line raisers keep the throw sites off the hot paths of the checked arithmetic.
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();
