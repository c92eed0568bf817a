#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"

class RStreamLocator;

// The identity of one shared data object within a file: its reference number and time
// stamp as stored, and the name of the file being read or written (never stored).
class TFileRef : public RStreamable {
public:
    // A new identity: the local time and the clock's milliseconds as its stamp.
    static TFileRef MakeNew(int32_t number, const RString255& fileName);

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    // Numbers and stamps exactly, file names ignoring case.
    bool operator==(const TFileRef& other) const;

    RString255 fileName;
    RString255 stamp;
    int32_t number = 0;
};

// Makes an empty data object of a kind.
using FileRefCreator = RStreamable* (*)();

// The one table of data objects that scene and library files share: per kind, the
// objects of every open file with their identities, so that each is read once however
// many references name it and wherever the table stands in the file. Objects are kept by
// their stream face (the key of the shared items); the table owns none of them.
class TFileRefTable {
public:
    static constexpr uint32_t kTableTag = FourCharCode("TABL");

    TFileRefTable();
    ~TFileRefTable();
    TFileRefTable(const TFileRefTable&) = delete;
    TFileRefTable& operator=(const TFileRefTable&) = delete;

    void RegisterKind(uint32_t kind, FileRefCreator creator);
    // Null for a kind without creator.
    RStreamable* CreateObject(uint32_t kind) const;

    // A file context on the stream: a new file number, or the given one.
    void BeginRead(RStream& stream, const RString255& name);
    void BeginWrite(RStream& stream, const RString255& name);
    void BeginWithNumber(RStream& stream, int16_t number, const RString255& name);
    // The second stream works in the first one's file (a part written or read apart).
    static void ShareContext(RStream& from, RStream& to);
    // Unless kept, the entries of the stream's file go.
    void EndRead(RStream& stream, bool keep);
    void EndWrite(RStream& stream, bool keep);

    void WriteReference(RStream& stream, uint32_t tag, uint32_t kind, RStreamable* object);
    // The object of the reference block that follows (its tag already read); -5 for a
    // kind without creator.
    RStreamable* ReadReference(RStream& stream, uint32_t kind);
    void WriteTable(RStream& stream);
    // The block after 'TABL'.
    void ReadTable(RStream& stream);
    void ForgetObject(const void* object);
    void RepointDataPositions(const char* firstPath, const char* secondPath);

    // For the tests: the entries of a kind.
    int32_t CountEntries(uint32_t kind) const;

private:
    struct Entry;
    struct Kind;
    struct Context;

    Kind& FindKind(uint32_t kind);
    static Context& ContextOf(RStream& stream);
    void DropFile(int16_t file);
    void ReadKind(RStream& stream, Kind& kind);
    void ReadObjectEntry(RStream& stream, Kind& kind);
    // The entry's object reads its remembered 'DATA' block.
    void LoadFromPosition(RStream& stream, Entry& entry);

    std::vector<std::unique_ptr<Kind>> kinds_;
    std::vector<std::pair<uint32_t, FileRefCreator>> creators_;
    int16_t fileCounter_ = 0;
};

// The program's table, made on first use.
TFileRefTable& GetFileRefTable();
// Ends it (tests and quit).
void DestroyFileRefTable();
