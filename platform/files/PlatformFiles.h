#pragma once
#include <cstdint>

class RFileSpec;
class RFolderIterator;

// The platform's file specifications and folder iterators; null when out of memory.
RFileSpec* NewPlatformFileSpec();
RFolderIterator* NewPlatformFolderIterator(const char* folderPath, uint32_t typeCode);

// Makes NewFileSpec and NewFolderIterator answer the platform's objects; the platform
// shell calls it at start-up.
void InstallPlatformFiles();

void CopyFileSpecContents(RFileSpec& source, RFileSpec& destination);
