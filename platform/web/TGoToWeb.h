#pragma once
// Opens a web address in the user's default browser.

#include <string>

#include "platform/ui/base/TComponent.h"

class TGoToWeb : public TComponent {
public:
    using TComponent::TComponent;

    std::string Url;    // the address that OpenUrl opens
    std::string EMail;  // a contact address; kept, never used

    // Asks the desktop to open Url with the handler registered for web addresses, and returns
    // without waiting for the browser. True when the start was requested, false when the
    // address is not a web address or no handler could be started. Shows and raises nothing.
    bool OpenUrl();
};
