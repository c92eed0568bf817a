#pragma once
#include <cstdint>
#include <string>

class RFileSpec;
class RFolderIterator;

// The platform's file specifications and folder iterators; null when out of memory.
RFileSpec* NewPlatformFileSpec();
RFolderIterator* NewPlatformFolderIterator(const char* folderPath, uint32_t typeCode);
// The POSIX path of the file spec's Win32 path; false when it maps to none.
bool PlatformOpenablePath(const RFileSpec& file, std::string* path);

void CopyFileSpecContents(RFileSpec& source, RFileSpec& destination);
