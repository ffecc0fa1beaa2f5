#include "platform/ui/process/ToolkitEnvironment.h"

#include <QtGlobal>

void ToolkitEnvironment::set(const char* name, const char* value) {
    Noted noted{name, std::nullopt};
    if (qEnvironmentVariableIsSet(name)) noted.userValue = qgetenv(name);
    noted_.push_back(std::move(noted));
    qputenv(name, QByteArray(value));
}

// Last set, first put back, so that a variable set twice ends as the user had it.
void ToolkitEnvironment::restore() {
    for (auto each = noted_.rbegin(); each != noted_.rend(); ++each) {
        if (each->userValue)
            qputenv(each->name, *each->userValue);
        else
            qunsetenv(each->name);
    }
    noted_.clear();
}
