// The resource compiler on one source held in memory: lexer, parser, encoder and the file
// layout. A source may only fail with a compile error; anything else thrown, a crash or
// running out of stack is a fault. Includes of other files find nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/rescomp/Compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    rescomp::Compiler compiler(
        [&source](const std::string& path) -> std::optional<std::string> {
            if (path == "main.r") return source;
            return std::nullopt;
        },
        {});
    try {
        compiler.CompileFile("main.r");
        compiler.ResourceFile();
    } catch (const rescomp::CompileError&) {
    }
    return 0;
}
