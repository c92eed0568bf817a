#pragma once

class FileTypeRecord;

// The AVI format's file type record, shared by the movie kind and the writer: its name
// from the program's strings, one extension code and the type code, both "AVI" and a
// zero byte.
void SetupAVIFileType(FileTypeRecord& record);
