/*
 * Takes an argument list through to a finished output file. ParseArguments fills the options, one
 * Compiler reads the sources in the order given, and the result stays in memory as a string until
 * they have all compiled. Only then does WriteOutput work beside the output path, so a fault in a
 * source cannot disturb an earlier output.
 */
#include "tools/rescomp/CommandLine.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/posix/ReplacementFile.h"
#include "tools/rescomp/Compiler.h"
#include "tools/rescomp/ModuleTableWriter.h"

namespace rescomp {

namespace {

constexpr const char* kUsage =
    "usage: rescomp [-I folder]... [--module-table] -o output.file source.r [source.r ...]";

struct Options {
    std::vector<std::string> includeFolders;
    std::string output;
    std::vector<std::string> sources;
    bool moduleTable = false;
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
            // The value is taken as it stands, even when it begins with a dash. A repeated -I adds
            // a folder, while a repeated -o replaces the earlier path.
            const std::string& value = arguments[++i];
            if (argument == "-I")
                options.includeFolders.push_back(value);
            else
                options.output = value;
        } else if (argument == "--module-table") {
            options.moduleTable = true;
        } else if (argument.rfind("-I", 0) == 0) {
            // A bare -I was handled above, so at least one character follows here, as in
            // -Iinclude.
            options.includeFolders.push_back(argument.substr(2));
        } else if (!argument.empty() && argument[0] == '-') {
            // A single dash ends here too; it does not stand for standard input.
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
    // Success is read from fault itself, so the caller must pass it in empty.
    return fault.empty();
}

bool WriteAll(int descriptor, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than it is offered, so each turn goes on from the count
        // reached so far, and a call interrupted by a signal is repeated.
        const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) return false;
        written += static_cast<size_t>(step);
    }
    return true;
}

// Writes a new file and renames it over the output, so that a reader never sees half a
// file and a failure leaves whatever was at the output as it was.
bool WriteOutput(const std::string& path, const std::string& bytes, std::ostream& errors) {
    std::string created;
    const int descriptor = CreateReplacementBeside(path, created);
    if (descriptor < 0) {
        errors << path << ": error: cannot create a file beside it: " << std::strerror(errno)
               << "\n";
        return false;
    }
    bool written = WriteAll(descriptor, bytes);
    // errno is saved at once, because close may overwrite it before the message is made.
    int fault = written ? 0 : errno;
    // Some write errors surface only at close, so its failure counts as well; an earlier write
    // error keeps its own errno.
    if (close(descriptor) != 0 && written) {
        written = false;
        fault = errno;
    }
    if (!written) {
        errors << path << ": error: cannot write the file: " << std::strerror(fault) << "\n";
        unlink(created.c_str());
        return false;
    }
    // rename replaces the output in one step, but only within one file system, which is why the
    // new file is made beside the output.
    if (rename(created.c_str(), path.c_str()) != 0) {
        errors << path << ": error: cannot replace the file: " << std::strerror(errno) << "\n";
        unlink(created.c_str());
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
        // The result is built inside the try block, so a CompileError raised at this stage also
        // ends in status 1 with the output untouched.
        bytes =
            options.moduleTable ? WriteModuleTable(compiler.Resources()) : compiler.ResourceFile();
    } catch (const CompileError& error) {
        errors << error.what() << "\n";
        return 1;
    }
    return WriteOutput(options.output, bytes, errors) ? 0 : 1;
}

}  // namespace rescomp
