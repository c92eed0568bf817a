#pragma once
#include <cstdint>

class RFileSpec;
class RFolderIterator;

// The platform's file specifications and folder iterators; null when out of memory.
RFileSpec* NewPlatformFileSpec();
RFolderIterator* NewPlatformFolderIterator(const char* folderPath, uint32_t typeCode);

void CopyFileSpecContents(RFileSpec& source, RFileSpec& destination);
