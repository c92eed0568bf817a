#pragma once

class RFileSpec;
class RString;

// Replacing a file's contents without putting the file at risk: the new contents go to a
// new file made beside the target, and only once they are complete and on the disk is
// that file renamed over the target. The target is never deleted first; a failure leaves
// it as it was and removes only the new file.

// Makes a new, empty file in the target's folder, named after the target (its name
// without the extension, then ".tmp", numbered when that name is taken or is the
// target's own), created exclusively with the target's permissions; path is its Win32
// path. Raises -36 when no such file can be made.
void CreateFileBeside(RFileSpec& target, RString& path);

// Puts the new file's bytes on the disk and renames it over the target (which need not
// exist); -36 on failure, the target then unchanged.
void ReplaceWithFile(const RString& newPath, const RString& targetPath);

// Removes a new file that will replace nothing.
void DiscardNewFile(const RString& newPath);
