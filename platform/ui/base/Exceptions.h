#pragma once
// The framework's exception classes. Each knows its class name (shown in failure reports) and
// the code address it was raised from.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    // Not inlined, so that the return address it records lies in the code that raised.
    [[gnu::noinline]] explicit Exception(std::string message);

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }
    const void* RaiseAddress() const noexcept { return raiseAddress_; }

private:
    std::string message_;
    const void* raiseAddress_ = nullptr;
};

// The system has no more of a resource to give, e.g. a timer.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EOutOfResources"; }
};

// Picture data that does not decode.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EInvalidGraphic"; }
};

// Stored layout that cannot be read: syntax, unknown class, property or handler.
class EReadError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EReadError"; }
};
