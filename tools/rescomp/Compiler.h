#pragma once
// Compiles resource sources into one resource file. Sources share one set of declarations
// and are read in the order given; an included file is read once, however often it is
// included, so shared declarations can be included wherever they are needed.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/rescomp/Syntax.h"

namespace rescomp {

// Reads a source by path; nothing when it cannot be read.
using SourceReader = std::function<std::optional<std::string>(const std::string& path)>;

std::optional<std::string> ReadSourceFile(const std::string& path);

class Compiler {
public:
    // Includes are looked up beside the including file first, then in each folder in turn.
    Compiler(SourceReader reader, std::vector<std::string> includeFolders);

    void CompileFile(const std::string& path);
    std::string ResourceFile() const;
    const std::vector<CompiledResource>& Resources() const { return resources_; }

    // Called by the parser.
    Definitions& GetDefinitions() { return definitions_; }
    void Include(const std::string& name, const SourceLocation& where);
    void AddResource(CompiledResource resource, const Value& body);

private:
    enum class LoadResult { Compiled, AlreadyRead, Unreadable };
    LoadResult Load(const std::string& path);

    SourceReader reader_;
    std::vector<std::string> includeFolders_;
    std::set<std::string> filesRead_;
    int includeDepth_ = 0;
    Definitions definitions_;
    std::vector<CompiledResource> resources_;
};

}  // namespace rescomp
