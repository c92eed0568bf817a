/*
 * Loads each source once, hands it to the parser and collects the encoded resources. ParseSource
 * receives the compiler itself and calls back for includes and finished resources, so nested
 * includes recurse through Include, Load and the parser. Declarations and resources gather in the
 * one Compiler object, which makes the order of reading matter.
 */
#include "tools/rescomp/Compiler.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/rescomp/Encoder.h"
#include "tools/rescomp/Nesting.h"
#include "tools/rescomp/Parser.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace rescomp {

namespace fs = std::filesystem;

std::optional<std::string> ReadSourceFile(const std::string& path) {
    std::error_code error;
    // Opening a folder as a stream can succeed on some systems, so only regular files go further.
    // The error_code form makes a missing path answer false instead of throwing.
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

Compiler::Compiler(SourceReader reader, std::vector<std::string> includeFolders)
    : reader_(std::move(reader)), includeFolders_(std::move(includeFolders)) {}

namespace {

// The same file under another name (through a link, say) is still the same file, so that
// links that lead back into a folder cannot make includes multiply.
std::string FileKey(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    // When the path cannot be resolved, its textual normal form serves: a/../b.r becomes b.r, but
    // links are not followed.
    return error ? fs::path(path).lexically_normal().string() : canonical.string();
}

}  // namespace

Compiler::LoadResult Compiler::Load(const std::string& path) {
    const std::string key = FileKey(path);
    if (filesRead_.count(key)) return LoadResult::AlreadyRead;
    const std::optional<std::string> text = reader_(path);
    if (!text) return LoadResult::Unreadable;
    // The key is stored before parsing, so a file that includes itself, directly or through
    // others, counts as already read instead of recursing. An unreadable path is not stored.
    filesRead_.insert(key);
    ParseSource(path, *text, *this);
    return LoadResult::Compiled;
}

void Compiler::CompileFile(const std::string& path) {
    // A source that an earlier one has already included is skipped without a fault.
    if (Load(path) == LoadResult::Unreadable)
        Fail(SourceLocation{path, 0, 0}, "cannot read the file");
}

void Compiler::Include(const std::string& name, const SourceLocation& where) {
    // A path stops at its first NUL, so the rest of such a name would be dropped unseen.
    if (name.find('\0') != std::string::npos) Fail(where, "an include file name cannot hold \\0");
    // The level stays in scope while Load parses the file below, so includes nested inside it are
    // counted on top of this one.
    const NestingLevel level(includeDepth_, kMostIncludeDepth, where, "include files are");
    std::vector<std::string> candidates;
    if (fs::path(name).is_absolute()) {
        candidates.push_back(name);
    } else {
        candidates.push_back((fs::path(where.file).parent_path() / name).string());
        for (const std::string& folder : includeFolders_)
            candidates.push_back((fs::path(folder) / name).string());
    }
    for (const std::string& candidate : candidates) {
        // A file that was already read ends the search as well; later candidates are not tried in
        // its place.
        if (Load(candidate) != LoadResult::Unreadable) return;
    }
    std::string searched;
    for (const std::string& candidate : candidates)
        searched += (searched.empty() ? "" : ", ") + candidate;
    Fail(where, "cannot find include file \"" + name + "\" (looked for " + searched + ")");
}

void Compiler::AddResource(CompiledResource resource, const Value& body) {
    for (const CompiledResource& other : resources_) {
        if (other.type == resource.type && other.id == resource.id)
            Fail(resource.where, "resource '" + resource.type + "' (" +
                                     std::to_string(resource.id) + ") is already defined at " +
                                     other.where.file + ":" + std::to_string(other.where.line));
    }
    // The layout is looked up as the resource arrives, so its type must be declared earlier in the
    // reading order. A type without a layout passes null, and its body must then be hex data.
    const auto layout = definitions_.resourceTypes.find(resource.type);
    resource.data = EncodeResource(
        layout == definitions_.resourceTypes.end() ? nullptr : &layout->second, body, definitions_);
    resources_.push_back(std::move(resource));
}

std::string Compiler::ResourceFile() const {
    return WriteResourceFile(resources_);
}

}  // namespace rescomp
