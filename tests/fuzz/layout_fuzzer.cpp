// Fuzz target for the stored-layout reader and the picture blocks. The same input is read as
// layout text and as a picture block; either may fail, neither may crash, hang or leak, and the
// parser must return exactly one of a tree or an error.
//
// Build with clang and -fsanitize=fuzzer,address,undefined, linked with rizur_layout (which
// brings Qt6::Gui); decoding images needs no application object.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/layout/LayoutParser.h"
#include "platform/ui/picture/TPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const layout::ParseResult result = layout::parse(text);
    if (result.root.has_value() == result.error.has_value()) std::abort();
    if (result.error && (result.error->line < 1 || result.error->message.empty())) std::abort();

    TPicture picture;
    try {
        picture.LoadFromBlock(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        if (picture.IsEmpty()) std::abort();  // a load that succeeds yields a picture
    } catch (const EInvalidGraphic&) {
        if (!picture.IsEmpty()) std::abort();  // a failed load leaves the picture as it was
    }
    return 0;
}
