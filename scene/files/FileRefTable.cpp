/*
 * Lets several references name one data object whose data stand in a file only once. A stream must
 * first get a context, from a Begin method or ShareContext, because references and tables take the
 * file's number and name from it. On writing, WriteReference records an entry and stores just its
 * identity; WriteTable then stores the data of the recorded objects. On reading, ReadReference and
 * ReadTable may come in either order: the first to meet an identity makes the entry and the other
 * completes it. EndRead or EndWrite closes the context and, unless told to keep them, drops the
 * file's entries.
 */
#include "scene/files/FileRefTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/TimeTexts.h"
#include "winsys/api/WinBase.h"

namespace {

// The table nests: 'TABL' holds 'SUBT' blocks, each with one block named by a kind code, and that
// holds the 'ROBJ' blocks with an 'IDEN' and then a 'DATA'. 'REFN' and 'TIME' are the fields of an
// identity.
constexpr uint32_t kNumberTag = FourCharCode("REFN");
constexpr uint32_t kStampTag = FourCharCode("TIME");
constexpr uint32_t kKindTag = FourCharCode("SUBT");
constexpr uint32_t kObjectTag = FourCharCode("ROBJ");
constexpr uint32_t kIdentityTag = FourCharCode("IDEN");
constexpr uint32_t kDataTag = FourCharCode("DATA");
constexpr uint32_t kUnsetKind = FourCharCode("????");
constexpr int32_t kStampLimit = 31;

TFileRefTable* gTable = nullptr;

bool SameText(const RString255& a, const RString255& b) {
    return std::strcmp(a.GetBuffer(), b.GetBuffer()) == 0;
}

}  // namespace

struct TFileRefTable::Entry {
    TFileRef identity;
    RStreamable* object = nullptr;
    // While a file is read, an object with 0 here still waits for its data or is just reading
    // them.
    uint8_t loaded = 0;
    // Where the 'DATA' block stands: in the stream of its own file, and reopenable.
    int32_t dataPosition = -1;
    // Used instead of dataPosition when the reference stands in a file with another number.
    std::unique_ptr<RStreamLocator> locator;
    int16_t file = 0;
    uint32_t kind = kUnsetKind;
};

struct TFileRefTable::Kind {
    uint32_t code;
    // Held by pointer, so an Entry stays in place when the vector grows. LoadFromPosition and
    // ReadObjectEntry hold on to one while its object reads, and references inside that object can
    // add entries.
    std::vector<std::unique_ptr<Entry>> entries;

    Entry* FindEqual(const TFileRef& identity) const {
        for (const auto& entry : entries)
            if (entry->identity == identity) return entry.get();
        return nullptr;
    }
};

// The record a stream carries while its file is read or written.
struct TFileRefTable::Context {
    int16_t file;
    // Starts at 0 and goes up by one with each entry WriteReference makes.
    int16_t nextNumber;
    char name[256];
};

TFileRef TFileRef::MakeNew(int32_t number, const RString255& fileName) {
    TFileRef ref;
    ref.number = number;
    ref.fileName.Assign(fileName);
    RString255 time;
    FormatCurrentTime(time);
    std::string text = time.GetBuffer();
    text += std::to_string(GetTickCount());
    // ReadTag cuts at the same length; a longer stamp would no longer equal itself after a write
    // and a read. The cut takes the tick count's last digits: a time of 25 characters and a count
    // of 9 digits make 34, so three digits go.
    text.resize(std::min<size_t>(text.size(), kStampLimit));
    ref.stamp.AssignNulTerminated(text.c_str());
    return ref;
}

void TFileRef::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kNumberTag:
            number = TaggedText::GetLong(stream);
            return;
        case kStampTag: {
            RString255 text = TaggedText::GetString(stream);
            // Stamps are at most 31 characters; a longer one from a file is cut there.
            char cut[kStampLimit + 1] = {};
            // Copies at most 31 characters into 32 zeroed bytes, so the text is terminated even
            // when it is cut.
            std::strncpy(cut, text.GetBuffer(), kStampLimit);
            stamp.AssignNulTerminated(cut);
            return;
        }
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TFileRef::WriteFields(RStream& stream) {
    TaggedText::PutTokenLong(stream, kNumberTag, number);
    TaggedText::PutTokenString(stream, kStampTag, stamp);
}

// The number alone is not enough: each new context counts from 0 again, so numbers repeat from
// file to file and from one writing to the next.
bool TFileRef::operator==(const TFileRef& other) const {
    return number == other.number && SameText(stamp, other.stamp) &&
           EqualsIgnoringCase(fileName, other.fileName);
}

// Both are defined here because the vectors' unique_ptrs need the complete Kind and Entry, which
// the header only declares.
TFileRefTable::TFileRefTable() = default;
TFileRefTable::~TFileRefTable() = default;

void TFileRefTable::RegisterKind(uint32_t kind, FileRefCreator creator) {
    // The first creator of a kind stays; registering the kind again changes nothing.
    for (const auto& pair : creators_)
        if (pair.first == kind) return;
    creators_.emplace_back(kind, creator);
}

RStreamable* TFileRefTable::CreateObject(uint32_t kind) const {
    for (const auto& pair : creators_)
        if (pair.first == kind) return pair.second();
    return nullptr;
}

// Adds the kind when it is missing, also during a read. The reference stays valid when more kinds
// are added, since kinds_ holds pointers.
TFileRefTable::Kind& TFileRefTable::FindKind(uint32_t code) {
    for (const auto& kind : kinds_)
        if (kind->code == code) return *kind;
    kinds_.push_back(std::make_unique<Kind>());
    kinds_.back()->code = code;
    return *kinds_.back();
}

TFileRefTable::Context& TFileRefTable::ContextOf(RStream& stream) {
    // Only streams that BeginRead or BeginWrite prepared carry references.
    return *static_cast<Context*>(FailIfNull(stream.GetContext()));
}

void TFileRefTable::BeginRead(RStream& stream, const RString255& name) {
    // The counter is raised before use, so the first file gets 1. Reading and writing draw on the
    // same counter, which keeps their entries apart when DropFile removes one file's.
    BeginWithNumber(stream, ++fileCounter_, name);
}

void TFileRefTable::BeginWrite(RStream& stream, const RString255& name) {
    BeginWithNumber(stream, ++fileCounter_, name);
}

void TFileRefTable::BeginWithNumber(RStream& stream, int16_t number, const RString255& name) {
    Context context{};
    context.file = number;
    // Copies at most 255 characters; the last byte keeps its zero from the initialization and ends
    // the name.
    std::strncpy(context.name, name.GetBuffer(), sizeof context.name - 1);
    stream.SetContext(&context, sizeof context);
}

void TFileRefTable::ShareContext(RStream& from, RStream& to) {
    to.SetContext(&ContextOf(from), sizeof(Context));
}

void TFileRefTable::EndRead(RStream& stream, bool keep) {
    // A stream without a context, such as one already ended, is left alone; ContextOf would raise
    // a failure for it.
    if (stream.GetContext() == nullptr) return;
    // The file number comes from the context, so the entries must go before the context does.
    if (!keep) DropFile(ContextOf(stream).file);
    stream.SetContext(nullptr, 0);
}

void TFileRefTable::EndWrite(RStream& stream, bool keep) {
    EndRead(stream, keep);
}

void TFileRefTable::DropFile(int16_t file) {
    // Only the entries and their locators are destroyed. The objects live on, since an entry holds
    // a plain pointer, and a kind stays even when it has become empty.
    for (const auto& kind : kinds_)
        std::erase_if(kind->entries, [&](const auto& entry) { return entry->file == file; });
}

void TFileRefTable::WriteReference(RStream& stream, uint32_t tag, uint32_t kindCode,
                                   RStreamable* object) {
    Context& context = ContextOf(stream);
    Kind& kind = FindKind(kindCode);
    Entry* found = nullptr;
    // Looked up by object and file, not by identity: an object written into two files needs an
    // entry, and so an identity, in each.
    for (const auto& entry : kind.entries)
        if (entry->object == object && entry->file == context.file) found = entry.get();
    if (found == nullptr) {
        auto entry = std::make_unique<Entry>();
        RString255 name;
        name.AssignNulTerminated(context.name);
        // The first three objects of a context get 0, 1 and 2; another reference to the first one
        // finds its entry and writes 0 again.
        entry->identity = TFileRef::MakeNew(context.nextNumber++, name);
        entry->object = object;
        entry->file = context.file;
        entry->kind = kindCode;
        found = entry.get();
        kind.entries.push_back(std::move(entry));
    }
    found->identity.WriteTagged(stream, tag);
}

void TFileRefTable::LoadFromPosition(RStream& stream, Entry& entry) {
    // A block of the file being read is read from its own stream; one of another file is
    // reopened, carrying this file's context for the references inside it.
    if (entry.file == ContextOf(stream).file) {
        // The caller goes on reading after the reference. If that is position 500 and the data
        // stand at 120, the object reads from 120 and the stream then returns to 500.
        const int32_t resume = stream.GetPosition();
        std::optional<CaughtFailure> failure = CatchFailure([&] {
            stream.SetPosition(entry.dataPosition, RStream::kFromStart);
            entry.object->ReadFrom(stream);
        });
        stream.SetPosition(resume, RStream::kFromStart);
        // Raised again only after the position is restored; the entry is not marked loaded.
        if (failure) return RaiseFailure(failure->code, failure->message);
    } else {
        std::unique_ptr<RStream> data(FailIfNull(entry.locator->Reopen()));
        data->SetContext(stream.GetContext(), sizeof(Context));
        entry.object->ReadFrom(*data);
    }
    entry.loaded = 1;
}

RStreamable* TFileRefTable::ReadReference(RStream& stream, uint32_t kindCode) {
    Context& context = ContextOf(stream);
    TFileRef identity;
    identity.ReadFrom(stream);
    // The name is not in the stream but takes part in the comparison, so it must be set before
    // FindEqual.
    identity.fileName.AssignNulTerminated(context.name);
    Kind& kind = FindKind(kindCode);
    Entry* entry = kind.FindEqual(identity);
    if (entry == nullptr) {
        auto made = std::make_unique<Entry>();
        made->identity = identity;
        // The table has not named this object yet. It is handed out empty, and ReadObjectEntry
        // fills it when it reaches the block, so callers must not count on its contents before
        // then.
        made->object = FailIfNull(CreateObject(kindCode));
        made->file = context.file;
        made->kind = kindCode;
        entry = made.get();
        kind.entries.push_back(std::move(made));
    }
    // Reached when the table came first and only noted where the data are, or when ForgetObject
    // cleared the entry.
    if (entry->loaded == 0 && entry->object == nullptr) {
        // Stored in the entry before loading: a reference back to this object from inside its own
        // data then gets the same object and does not start a second load.
        entry->object = FailIfNull(CreateObject(kindCode));
        // Without a known place for the data the object is returned empty.
        const bool reachable =
            entry->file == context.file ? entry->dataPosition >= 0 : entry->locator != nullptr;
        if (reachable) LoadFromPosition(stream, *entry);
    }
    return entry->object;
}

// Stores the entries made so far, so the references must have been written before it. A kind
// without entries of this file still gets its empty block.
void TFileRefTable::WriteTable(RStream& stream) {
    const int16_t file = ContextOf(stream).file;
    TaggedText::PutTokenAndBegin(stream, kTableTag, false);
    for (const auto& kind : kinds_) {
        TaggedText::PutTokenAndBegin(stream, kKindTag, false);
        TaggedText::PutTokenAndBegin(stream, kind->code, false);
        for (const auto& entry : kind->entries) {
            // Skips the entries of other open files and those whose object was forgotten.
            if (entry->file != file || entry->object == nullptr) continue;
            TaggedText::PutTokenAndBegin(stream, kObjectTag, false);
            entry->identity.WriteTagged(stream, kIdentityTag);
            entry->dataPosition = stream.GetPosition();
            entry->locator.reset(TaggedText::PutTokenAndBegin(stream, kDataTag, true));
            entry->object->WriteFields(stream);
            // The ends close from the inside out: 'DATA' and 'ROBJ' here, the kind code and 'SUBT'
            // after the entries, 'TABL' last.
            TaggedText::PutEnd(stream);
            TaggedText::PutEnd(stream);
        }
        TaggedText::PutEnd(stream);
        TaggedText::PutEnd(stream);
    }
    TaggedText::PutEnd(stream);
}

void TFileRefTable::ReadTable(RStream& stream) {
    // Called only for its check: a stream without a context fails before anything is read.
    ContextOf(stream);
    TaggedText::GetBegin(stream);
    char token[TaggedText::kTokenBufferSize];
    for (;;) {
        FailIfError(TaggedText::ReadToken(stream, token, false));
        if (TaggedText::IsEndToken(token)) return;
        if (TaggedText::TokenToTag(token) != kKindTag) {
            TaggedText::SkipValue(stream);
            continue;
        }
        TaggedText::GetBegin(stream);
        Kind& kind = FindKind(TaggedText::GetToken(stream));
        ReadKind(stream, kind);
        // Closes 'SUBT'; ReadKind has already consumed the end of the kind code's block.
        TaggedText::GetEnd(stream);
    }
}

void TFileRefTable::ReadKind(RStream& stream, Kind& kind) {
    TaggedText::GetBegin(stream);
    char token[TaggedText::kTokenBufferSize];
    for (;;) {
        FailIfError(TaggedText::ReadToken(stream, token, false));
        if (TaggedText::IsEndToken(token)) return;
        if (TaggedText::TokenToTag(token) == kObjectTag)
            ReadObjectEntry(stream, kind);
        else
            TaggedText::SkipValue(stream);
    }
}

void TFileRefTable::ReadObjectEntry(RStream& stream, Kind& kind) {
    const Context& context = ContextOf(stream);
    TaggedText::GetBegin(stream);
    Entry* current = nullptr;
    // Exactly two items are read. Any tag other than 'IDEN' and 'DATA' raises a failure.
    for (int item = 0; item < 2; ++item) {
        const uint32_t tag = TaggedText::GetToken(stream);
        if (tag == kIdentityTag) {
            TFileRef identity;
            identity.ReadFrom(stream);
            identity.fileName.AssignNulTerminated(context.name);
            current = kind.FindEqual(identity);
            if (current == nullptr) {
                // The object stays null: ReadReference creates it when a reference first asks, so
                // data that nothing names are never loaded.
                auto made = std::make_unique<Entry>();
                made->identity = identity;
                made->file = context.file;
                made->kind = kind.code;
                current = made.get();
                kind.entries.push_back(std::move(made));
            }
        } else if (tag == kDataTag) {
            // Without an identity before it the block names nothing.
            if (current == nullptr) {
                TaggedText::SkipValue(stream);
                continue;
            }
            current->dataPosition = stream.GetPosition();
            current->locator.reset(stream.NewLocator());
            // An earlier reference has already handed this object out, so it reads its data now.
            // Otherwise the block is skipped and its position serves a later ReadReference.
            if (current->object != nullptr && current->loaded == 0) {
                current->object->ReadFrom(stream);
                current->loaded = 1;
            } else {
                TaggedText::SkipValue(stream);
            }
        } else {
            return RaiseFailure(kFailGeneral, 0);
        }
    }
    TaggedText::GetEnd(stream);
}

// Needed before an object is destroyed, as the entries hold plain pointers. Identity and data
// position stay, so the next reference makes a new object and loads it again. The search goes
// through all entries because an object can have one in each file.
void TFileRefTable::ForgetObject(const void* object) {
    for (const auto& kind : kinds_)
        for (const auto& entry : kind->entries)
            if (entry->object == object) {
                entry->object = nullptr;
                entry->loaded = 0;
            }
}

void TFileRefTable::RepointDataPositions(const char* firstPath, const char* secondPath) {
    for (const auto& kind : kinds_)
        for (const auto& entry : kind->entries)
            if (entry->locator != nullptr) entry->locator->Update(firstPath, secondPath, 1);
}

int32_t TFileRefTable::CountEntries(uint32_t code) const {
    // Searches without FindKind, which would add the kind. The count takes in all files and also
    // entries without an object.
    for (const auto& kind : kinds_)
        if (kind->code == code) return static_cast<int32_t>(kind->entries.size());
    return 0;
}

TFileRefTable& GetFileRefTable() {
    if (gTable == nullptr) gTable = new TFileRefTable;
    return *gTable;
}

void DestroyFileRefTable() {
    // Registered creators go with the table, so kinds must be registered again before the next
    // table can create objects.
    delete gTable;
    gTable = nullptr;
}
