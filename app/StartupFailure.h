#pragma once

#include <exception>

// Shows the start-up failure report for an exception that left the building of the window,
// and returns when the user has dismissed it.
void reportStartupFailure(std::exception_ptr error);
