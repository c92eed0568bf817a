#pragma once
#include <cstdint>

class RStream;

// A raw block of tagged text kept as it was read or written: at most kCapacity bytes.
class WorkspaceText {
public:
    static constexpr int32_t kCapacity = 20000;

    WorkspaceText() = default;
    ~WorkspaceText();
    WorkspaceText(const WorkspaceText&) = delete;
    WorkspaceText& operator=(const WorkspaceText&) = delete;

    bool IsEmpty() const { return length_ == 0; }
    int32_t GetLength() const { return length_; }
    const uint8_t* GetBytes() const { return bytes_; }
    void Assign(const uint8_t* bytes, int32_t length);
    void CopyFrom(const WorkspaceText& other) { Assign(other.bytes_, other.length_); }

    // The block that follows in the stream ("{" ... "}"); text past the capacity fails in
    // the memory stream and leaves this unchanged.
    void ReadBlock(RStream& stream);
    // tag { text }, nothing when empty.
    void WriteBlock(RStream& stream, uint32_t tag) const;
    // What the writer puts into a memory stream of the capacity.
    template <typename Writer>
    void Capture(Writer&& writer);
    // The text between the braces of the block (a tag, "{" ... "}") that the writer puts
    // into a memory stream of the capacity.
    template <typename Writer>
    void CaptureBlock(Writer&& writer);
    // Hands the reader a stream at the "{" of the text as a block, as WriteBlock writes it.
    template <typename Reader>
    void ReadBack(Reader&& reader) const;

private:
    void CaptureInto(void (*write)(RStream&, void*), void* data, bool block);
    void ReadBackFrom(void (*read)(RStream&, void*), void* data) const;

    uint8_t* bytes_ = nullptr;
    int32_t length_ = 0;
};

template <typename Writer>
void WorkspaceText::Capture(Writer&& writer) {
    CaptureInto([](RStream& stream, void* data) { (*static_cast<Writer*>(data))(stream); }, &writer,
                false);
}

template <typename Writer>
void WorkspaceText::CaptureBlock(Writer&& writer) {
    CaptureInto([](RStream& stream, void* data) { (*static_cast<Writer*>(data))(stream); }, &writer,
                true);
}

template <typename Reader>
void WorkspaceText::ReadBack(Reader&& reader) const {
    ReadBackFrom([](RStream& stream, void* data) { (*static_cast<Reader*>(data))(stream); },
                 &reader);
}
