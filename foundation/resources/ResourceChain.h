#pragma once
#include <cstdint>

class RFileSpec;
class RResourceFile;
class RResourceHandle;

// The process's open resource files. Each file opened gets the next number of a
// process-wide counter (the first file is 1, so 0 never names a file) and enters the table
// of open files, newest first. The current resource file is the head of the chain that
// GetResource and its siblings search; whoever opens files links them (SetNextFile) and
// makes the head current. Code that switches the current file for a while uses
// CurrentResourceFileScope, which puts the previous one back also when a failure passes.

// Opens the file (-43 raised when it is missing); null when the open failed without a
// failure reaching the caller.
RResourceFile* OpenResourceFile(const char* path);
// The same for the file specification, at the path the system opens for it (files hook).
RResourceFile* OpenResourceFileOfSpec(const RFileSpec& file);
// Null accepted.
void CloseResourceFile(RResourceFile* file);
RResourceFile* FindResourceFileByNumber(int16_t number);
// Gives the open file the number an earlier opening of it was given, so that the number
// kept for it names it again; the number this opening drew goes back when it was the last
// one drawn. Nothing changes while another open file holds the number.
void RenumberResourceFile(RResourceFile* file, int16_t number);

RResourceFile* GetCurrentResourceFile();
void SetCurrentResourceFile(RResourceFile* file);

// The resource along the chain from the current file; null when no file is open or none
// has it. The caller owns the handle, except a 'STR#' list's (kept by its file).
RResourceHandle* GetResource(uint32_t type, int16_t id);
// The current file only: the index-th (1-based) resource of the type, a new handle or null.
RResourceHandle* GetIndexedResource(uint32_t type, int32_t index);
// The current file only: the number of resources of the type (0 when none or no file).
int32_t CountResources(uint32_t type);

// Makes a file current for the life of the object, then restores the file that was
// current before, unless that one has been closed meanwhile.
class CurrentResourceFileScope {
public:
    explicit CurrentResourceFileScope(RResourceFile* file);
    ~CurrentResourceFileScope();
    CurrentResourceFileScope(const CurrentResourceFileScope&) = delete;
    CurrentResourceFileScope& operator=(const CurrentResourceFileScope&) = delete;

private:
    RResourceFile* saved_;
    int16_t savedNumber_;
};

// Called as a file closes: it leaves the table, stops being current, and files whose next
// file it was now point past it.
void LeaveResourceFileChain(RResourceFile* file);
