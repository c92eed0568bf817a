#pragma once

class RString;

// Small services the framework calls at the edges of the program.

// Tells the user that the resource data file of that name is missing: a warning message
// box with the texts of the executable's string table around the name.
void ShowDataFileMissingMessage(const char* fileName);
// The executable's own string table: the two texts of the missing data file's message.
// The start-up installs them before anything can ask.
void InstallExecutableStrings();

// Replaces a path by its last component, through a file specification of the platform.
void ReducePathToFileName(RString& path);

// The system beep.
void BeepAlert();

// Fills the operations that a class leaves unimplemented: raises -3.
void FailAbstractCall();
