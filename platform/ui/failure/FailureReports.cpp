/*
 * Turns exceptions and messages into the texts of failure reports. For a start-up failure, the
 * exception is rethrown to find its type, its class, message and place are gathered into one set
 * of facts, and these are formatted into a text of limited length. The handler text needs only a
 * message and takes no part in that path.
 */
#include "platform/ui/failure/FailureReports.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/ui/base/Exceptions.h"
#include "player/ProductNames.h"

namespace {

constexpr std::size_t kMaxStartupText = 1024;

std::string baseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The executable's own file name, for exceptions that carry no raise address.
std::string executableName() {
    char path[4096];
    // readlink writes no terminating zero, so the name is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? baseName(std::string_view(path, static_cast<std::size_t>(n))) : kProgramName;
}

std::string demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free; if it
    // fails, the raw name is used.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? readable.get() : name;
}

void locate(const void* address, ExceptionFacts& facts) {
    Dl_info info{};
    if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fname != nullptr) {
        facts.module = baseName(info.dli_fname);
        // Subtracting the load base makes the offset independent of where the module was loaded.
        facts.offset = reinterpret_cast<std::uintptr_t>(address) -
                       reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    } else {
        facts.module = executableName();
        facts.offset = 0;
    }
}

}  // namespace

std::string formatStartupFailure(std::string_view className, std::string_view module,
                                 std::uintptr_t offset, std::string_view message) {
    char address[32];
    // Only the low 32 bits are kept, padded to eight digits: 0x1A2B becomes 00001A2B.
    std::snprintf(address, sizeof address, "%08llX",
                  static_cast<unsigned long long>(offset & 0xFFFFFFFFu));
    std::string text = "Exception ";
    text.append(className).append(" in module ").append(module);
    text.append(" at ").append(address).append(".\n").append(message);
    if (!message.empty() && message.back() != '.') text += '.';
    // The cut comes after the dot is added, so an overlong text can lose it.
    if (text.size() > kMaxStartupText) text.resize(kMaxStartupText);
    return text;
}

std::string formatHandlerFailure(std::string_view message) {
    std::string text(message);
    // Without the cast, a signed char would make UTF-8 bytes above 0x7F negative, and a message
    // ending in an accented letter would get no dot.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

ExceptionFacts describeException(std::exception_ptr error) {
    ExceptionFacts facts;
    try {
        // The pointer must not be null. Handlers are tried in order, so Exception comes first to
        // keep its own class name and raise address.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        facts.className = e.ClassName();
        facts.message = e.Message();
        locate(e.RaiseAddress(), facts);
    } catch (const std::exception& e) {
        facts.className = demangle(typeid(e).name());
        facts.message = e.what();
        locate(nullptr, facts);
    } catch (...) {
        facts.className = "Exception";
        facts.message = "Unknown exception";
        locate(nullptr, facts);
    }
    return facts;
}

std::string startupFailureText(std::exception_ptr error) {
    const ExceptionFacts f = describeException(error);
    return formatStartupFailure(f.className, f.module, f.offset, f.message);
}
