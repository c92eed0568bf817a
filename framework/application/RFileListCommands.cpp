/*
 * Commands that carry a list of file specifications to the application and delete, when they are
 * freed themselves, whatever is still in the list.
 */
#include "framework/application/RFileListCommands.h"

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "framework/application/RApplication.h"

RFileListCommand::RFileListCommand(int32_t number, const PointerList& files)
    : RCommand(number, nullptr, false, false, nullptr) {
    files_.InsertRange(files, 1, files.Count(), 1);
}

RFileListCommand::~RFileListCommand() {
    while (files_.Count() > 0) delete static_cast<RFileSpec*>(files_.PopLast());
}

ROpenDocumentsCommand::ROpenDocumentsCommand(int32_t number, const PointerList& files,
                                             uint32_t type)
    : RFileListCommand(number, files), type_(type) {}

void ROpenDocumentsCommand::DoIt() {
    // The list goes by address, so a file that OpenDocuments takes out is no longer reached by the
    // destructor's delete loop.
    FailIfNull(GetApplication())->OpenDocuments(number_, &files_, type_);
}
