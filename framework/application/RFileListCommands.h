#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/events/RCommand.h"

// A command over a list of files. It keeps its own copy of the list given and owns the
// file specifications in it: those still listed when it is freed are freed with it.
class RFileListCommand : public RCommand {
public:
    // The list is copied; its files become the command's.
    RFileListCommand(int32_t number, const PointerList& files);
    ~RFileListCommand() override;

    PointerList& GetFiles() { return files_; }

protected:
    PointerList files_;
};

// Opens the files as documents of the command number's kind through the application's
// OpenDocuments, which takes out of the list the files that it keeps.
class ROpenDocumentsCommand : public RFileListCommand {
public:
    ROpenDocumentsCommand(int32_t number, const PointerList& files, uint32_t type);
    void DoIt() override;

    uint32_t GetFileType() const { return type_; }

private:
    uint32_t type_;
};
