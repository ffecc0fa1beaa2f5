#pragma once
// Root of the framework's classes, and the one event type that the window's handlers use.

#include <functional>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event handler: takes the component that raised the event, returns nothing.
using TNotifyEvent = std::function<void(TObject* sender)>;
