#pragma once
#include "winsys/api/WinDef.h"

class RFileSpec;

// The program entry: checks the system's version, keeps the command line (one path of at
// most 255 characters; a longer one is refused, never cut) as the file to open, and runs
// the application that the factory makes until it quits. Answers 0.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// The file named by the command line, handed over to the caller (the application's
// start); null when none was given or it was refused.
RFileSpec* TakeCommandLineFile();
// The file specification of a path handed in from outside (the command line, a drop);
// null when the path is empty, longer than a file specification holds, or refused by it.
RFileSpec* NewFileSpecOfPath(const char* path);

// The warning that the system is too old, with string 3 of the program's string table.
void ShowVersionTooOld();
