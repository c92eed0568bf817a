#include "tools/rescomp/CommandLine.h"

#include <filesystem>
#include <fstream>

#include "tools/rescomp/Compiler.h"

namespace rescomp {

namespace {

constexpr const char* kUsage =
    "usage: rescomp [-I folder]... -o output.file source.r [source.r ...]";

struct Options {
    std::vector<std::string> includeFolders;
    std::string output;
    std::vector<std::string> sources;
};

bool ParseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::string& fault) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-I" || argument == "-o") {
            if (i + 1 == arguments.size()) {
                fault = argument + " needs a value";
                return false;
            }
            const std::string& value = arguments[++i];
            if (argument == "-I")
                options.includeFolders.push_back(value);
            else
                options.output = value;
        } else if (argument.rfind("-I", 0) == 0) {
            options.includeFolders.push_back(argument.substr(2));
        } else if (!argument.empty() && argument[0] == '-') {
            fault = "unknown option " + argument;
            return false;
        } else {
            options.sources.push_back(argument);
        }
    }
    if (options.output.empty())
        fault = "no output file given (-o)";
    else if (options.sources.empty())
        fault = "no source file given";
    return fault.empty();
}

// Writes beside the target and renames, so that a reader never sees half a file.
bool WriteOutput(const std::string& path, const std::string& bytes, std::ostream& errors) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (out.good()) out.close();
        if (!out.good()) {
            errors << path << ": error: cannot write the file\n";
            std::filesystem::remove(temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        errors << path << ": error: cannot write the file: " << error.message() << "\n";
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int RunRescomp(const std::vector<std::string>& arguments, std::ostream& errors) {
    Options options;
    std::string fault;
    if (!ParseArguments(arguments, options, fault)) {
        errors << "rescomp: " << fault << "\n" << kUsage << "\n";
        return 2;
    }
    std::string bytes;
    try {
        Compiler compiler(ReadSourceFile, options.includeFolders);
        for (const std::string& source : options.sources) compiler.CompileFile(source);
        bytes = compiler.ResourceFile();
    } catch (const CompileError& error) {
        errors << error.what() << "\n";
        std::error_code ignored;
        std::filesystem::remove(options.output, ignored);
        return 1;
    }
    return WriteOutput(options.output, bytes, errors) ? 0 : 1;
}

}  // namespace rescomp
