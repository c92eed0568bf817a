#pragma once
#include <string>

class RFileSpec;

// Where the user's preferences live: the folder "velmora" inside the user's configuration
// folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config), made for the user
// alone, never beside the program. Everything stays inside that folder.

// The folder's Win32 path, ending with "\", made when missing; empty when the user has no
// configuration folder the program can use.
std::string GetPreferencesFolder();

// The preferences file's name for the program file's name: with the .ini flag its
// extension replaced by "ini" (or "ini" added), otherwise the name followed by " Prefs".
std::string MakePreferencesFileName(const std::string& programName, bool ini);

// A new file spec of the preferences file for the running program; null when there is
// no preferences folder. The caller owns it.
RFileSpec* NewPreferencesFileSpec();
