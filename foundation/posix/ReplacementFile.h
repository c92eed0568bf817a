#pragma once
#include <string>

// A file written to take the place of another gets the permissions a user expects of the
// result: those of the file it replaces, or for a new file 0666 less the umask, as any
// newly created file. Preferences and scratch files are made elsewhere and stay private.
//
// Like every unit of foundation/posix/, this one calls only POSIX, so that the build-time
// tools can compile it in too.

// Creates `path` exclusively for reading and writing, with the permissions a file replacing `replaced`
// should have. Answers the descriptor, or -1 with errno set (EEXIST: the name is taken).
// Exclusive creation means nothing already there, a planted link included, is ever
// written through.
int CreateReplacementFile(const std::string& path, const std::string& replaced);

// Creates a new hidden file in the folder of `target`, under a name of its own, to be
// renamed over `target` once whole. Answers the descriptor and sets `created` to its
// path, or -1 with errno set.
int CreateReplacementBeside(const std::string& target, std::string& created);
