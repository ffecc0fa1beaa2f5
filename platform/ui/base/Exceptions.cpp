#include "platform/ui/base/Exceptions.h"

#include <utility>

Exception::Exception(std::string message)
    : message_(std::move(message)), raiseAddress_(__builtin_return_address(0)) {}
