#pragma once
// The texts of the two failure reports.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// "Exception <class> in module <module> at <offset>.\n<message><dot>", cut to 1024 characters.
// The dot is added when the message is not empty and does not already end in ".".
std::string formatStartupFailure(std::string_view className, std::string_view module,
                                 std::uintptr_t offset, std::string_view message);

// The message, with "." added when it is not empty and its last character's code is greater
// than that of "." (so "!", ")", ",", "-", " " and "." itself get nothing).
std::string formatHandlerFailure(std::string_view message);

// What a report needs to know of an exception: its class name, message, and where it was
// raised as a module file name and an offset into that module's loaded image.
struct ExceptionFacts {
    std::string className;
    std::string message;
    std::string module;
    std::uintptr_t offset = 0;
};
ExceptionFacts describeException(std::exception_ptr error);

// The start-up failure text for an exception that left the building of the window.
std::string startupFailureText(std::exception_ptr error);
