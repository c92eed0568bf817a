// The byte readers take bytes from a stream's read window inline; through a stream that
// offers no window they take every byte through the virtual Read. Both paths must leave
// the same results, positions, counts, flags and failures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry/FixedQuaternion.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/streams/WindowReader.h"
#include "foundation/text/TaggedText.h"
#include "tests/support/foundation/StringTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::RaisedCode;

namespace {

// Passes every call on to another stream and mirrors its state, offering no window.
class VirtualOnly : public RStream {
public:
    // The mode is copied once, here. The inner stream is not owned and has to outlive this object.
    explicit VirtualOnly(RStream& inner) : RStream(inner.GetMode()), inner_(inner) {}

    int32_t GetPosition() override { return inner_.GetPosition(); }
    void SetPosition(int32_t offset, int32_t mode) override {
        Mirror mirror(*this);
        inner_.SetPosition(offset, mode);
    }
    void Read(void* buffer, int32_t count) override {
        Mirror mirror(*this);
        inner_.Read(buffer, count);
    }
    void PutBack(uint8_t byte) override {
        Mirror mirror(*this);
        inner_.PutBack(byte);
    }
    void Write(const void* buffer, int32_t count) override {
        Mirror mirror(*this);
        inner_.Write(buffer, count);
    }

private:
    // Copies the inner stream's state and count in its destructor. Declared ahead of the forwarded
    // call, it runs after that call, also when the call leaves by an exception, so a failed read
    // is mirrored too.
    struct Mirror {
        explicit Mirror(VirtualOnly& outer) : outer(outer) {}
        ~Mirror() {
            outer.state_ = outer.inner_.GetState();
            outer.lastCount_ = outer.inner_.GetLastCount();
        }
        VirtualOnly& outer;
    };

    RStream& inner_;
};

// Runs readers one after another until one fails or the steps run out, and writes down
// what each answered and how the stream stood after it.
using Reader = std::function<std::string(RStream&)>;

std::string Transcript(RStream& reading, const std::vector<Reader>& readers) {
    // These settings belong to TaggedText and not to the stream. Without the reset, a run that
    // broke off inside a block could change how the next one reads.
    TaggedText::ResetSettings(true);
    std::string text;
    // Some readers, such as ReadWord, do not fail when no text is left, so the number of rounds
    // has to be bounded.
    for (int step = 0; step < 12; ++step) {
        for (const Reader& reader : readers) {
            std::string answer;
            // When the reader raises, the assignment never happens and the answer stays empty. The
            // line is still written with its code, so the place of the failure is compared as
            // well.
            int16_t code = RaisedCode([&] { answer = reader(reading); });
            text += answer + " @" + std::to_string(reading.GetPosition()) + " n" +
                    std::to_string(reading.GetLastCount()) + " s" +
                    std::to_string(reading.GetState()) + " f" + std::to_string(code) + "\n";
            if (code != 0) return text;
        }
    }
    return text;
}

std::string Token(RStream& s, bool keep) {
    char buffer[TaggedText::kTokenBufferSize];
    int kind = static_cast<int>(TaggedText::ReadTypedToken(s, buffer, keep));
    // The brackets show where the token starts and ends, so an empty one still appears as its kind
    // and "[]".
    return std::to_string(kind) + "[" + buffer + "]";
}

// The readers within one inner list take turns on the same stream, so each starts wherever the one
// before it stopped.
const std::vector<Reader> kReaderSets[] = {
    {[](RStream& s) { return Token(s, false); }},
    {[](RStream& s) { return Token(s, true); }},
    {[](RStream& s) {
        // There is no value to report, so the comparison rests on the position, count, state and
        // code that Transcript adds.
        TaggedText::SkipValue(s);
        return std::string("skip");
    }},
    {[](RStream& s) {
         int32_t value = 0;
         s.ReadLong(value);
         return std::to_string(value);
     },
     [](RStream& s) {
         double value = 0;
         s.ReadDouble(value);
         return std::to_string(value);
     }},
    {[](RStream& s) {
         // Room for seven letters and the NUL: a longer word is cut, and the next reader goes on
         // in the middle of it.
         char word[8];
         s.ReadWord(word, sizeof word);
         return std::string(word);
     },
     [](RStream& s) {
         char text[RStream::kTextLimit + 1];
         s.ReadQuotedString(text);
         return std::string(text) + std::to_string(s.SkipWhite());
     }},
    {[](RStream& s) {
         char line[8];
         // ReadUpTo leaves the line end in the stream, and ReadThrough, next in turn, takes it.
         // ReadUpTo alone would stand before the same line end in every round.
         int last = s.ReadUpTo(line, 7, '\n');
         return std::string(line) + std::to_string(last);
     },
     [](RStream& s) {
         char line[8];
         int last = s.ReadThrough(line, 7, '\n');
         return std::string(line) + std::to_string(last);
     }},
    {[](RStream& s) {
        RMemoryStream text;
        int32_t length = 0;
        TaggedText::GetBlockAsText(s, text, length);
        return test_support::Written(text);
    }},
    {[](RStream& s) { return std::to_string(TaggedText::GetToken(s)); },
     [](RStream& s) {
         int32_t values[2];
         TaggedText::GetLongList(s, 2, values);
         return std::to_string(values[0]) + "," + std::to_string(values[1]);
     },
     [](RStream& s) {
         uint8_t bytes[3] = {};
         TaggedText::GetHexBytes(s, 3, bytes);
         // Packs the three bytes into one number, lowest first: 0A 0B 0C gives 10 + 11 * 256 + 12
         // * 65536 = 789258.
         return std::to_string(bytes[0] + bytes[1] * 256 + bytes[2] * 65536);
     }},
    {[](RStream& s) {
         FixedNumber x, y, z;
         ReadFixedTriple(s, &x, &y, &z);
         // Raw values are compared, so a difference in the last bit shows, which rounded text
         // could hide.
         return std::to_string(x.raw) + "," + std::to_string(y.raw) + "," + std::to_string(z.raw);
     },
     [](RStream& s) {
         FixedRotation r;
         ReadFixedRotationText(s, &r);
         return std::to_string(r.quaternion.w.raw) + "," + std::to_string(r.mirrored);
     },
     [](RStream& s) { return std::to_string(ReadTickFraction(s)); }},
};

// Every input meets every reader set, also sets it does not suit, so failures in odd places are
// compared too. The texts mix CR, LF and CR LF, and some break off inside a string, a block or a $
// item. Where a $ item is complete, its eight digits match the number of bytes between the CR and
// the closing $, as in $00000002 before {}.
const char* const kInputs[] = {
    "vers 12",
    "{ a $00000002\r{}$ b { c \"}\" } # note\r\n }\r\n{ x 1 } { y",
    "obj { a 1 b { c \"x\\\"y\\\\\" d \"}\" } e $00000003\r{}\"$ f 2,3 } tail",
    "# note\r\nword \"str\x01\"\" # more\nlast",
    "  -17 .5e2\t4,5 ABCDEF\r\nx",
    "ab\rcd\n\ref\r\nghijklmnop\n",
    "x 1.5\r",
    "\"unterminated \\",
    "12,34 MORE 0A0B0C {",
    "$0000",
    "$00000009\rabc$",
    "1.5,-2.25e1,3 0.5,0.5,0.5,0.5,1 7,3600 12.125,4,-0.75e-1\r\n1,2,3 1,0,0,0x",
    "0.5,-12.25,99999 1.,-0,32767.99999999 123456,1.5.3,7- 0.00000763,2 ",
    // Tokens that start, end or run on past 16 bytes of blanks, words and strings.
    "             \r\n ab'c {  x \"a string of more than sixteen \\\" bytes\" }\r\n"
    "                    y $00000001\rz$ tail",
    "a$b cdefghijklmnopqrstuvw {x} ''''  \t\tq 12345678901234567 \"0123456789abcdef\"",
    "",
};

// The stream kinds; each is made twice over the same bytes.
class StreamWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/streamwindowXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }

    // Kind 0 is a memory stream; kinds 1 to 4 are file streams with buffers of 0, 3, 7 and 4096
    // bytes, so kind 3 uses 7. The small buffers put their edges inside tokens: "vers" does not
    // fit into 3 bytes. The copy, 0 or 1, picks separate storage, so two streams over equal bytes
    // can be open together.
    std::unique_ptr<RStream> Open(int kind, const std::string& bytes, int copy) {
        if (kind == 0) {
            // The fixture holds the bytes because the stream gets a pointer to them. Opening the
            // same copy again overwrites them, so the earlier stream must be finished by then.
            copies_[copy] = bytes;
            return std::make_unique<RMemoryStream>(
                copies_[copy].data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
        }
        std::string path = folder_ + "/" + std::to_string(copy);
        // The temporary ofstream is closed at the end of this statement, so the bytes are in the
        // file before it is opened for reading. Binary mode leaves CR and LF as they are.
        std::ofstream(path, std::ios::binary) << bytes;
        static const int32_t kBufferSizes[] = {0, 3, 7, 4096};
        return std::make_unique<RFileStream>(path.c_str(), RStream::kReadable,
                                             kBufferSizes[kind - 1], nullptr);
    }

    std::string folder_;
    std::string copies_[2];
};

}  // namespace

TEST_F(StreamWindow, WindowAndVirtualReadsAgree) {
    for (int kind = 0; kind < 5; ++kind) {
        for (const char* input : kInputs) {
            for (const std::vector<Reader>& readers : kReaderSets) {
                // Both streams are opened anew for each reader set, since a transcript leaves its
                // stream somewhere in the middle.
                std::unique_ptr<RStream> direct = Open(kind, input, 0);
                std::unique_ptr<RStream> inner = Open(kind, input, 1);
                // Declared after inner, so it is destroyed first and its reference stays valid.
                VirtualOnly virtualOnly(*inner);
                std::string window = Transcript(*direct, readers);
                EXPECT_EQ(window, Transcript(virtualOnly, readers))
                    << "kind " << kind << " input " << input;
            }
        }
    }
}

TEST_F(StreamWindow, TheEndOfTheDataEndsATokenAlikeOnEveryStream) {
    for (int kind = 0; kind < 5; ++kind) {
        std::unique_ptr<RStream> s = Open(kind, "vers 12", 0);
        EXPECT_EQ(TaggedText::GetToken(*s), FourCharCode("vers"));
        // No byte follows the 12, and the number still counts as complete. Only the next call,
        // which finds nothing to start on, fails.
        EXPECT_EQ(TaggedText::GetLong(*s), 12);
        EXPECT_EQ(RaisedCode([&] { TaggedText::GetToken(*s); }), kFailGeneral) << kind;
        EXPECT_EQ(RaisedCode([&] { TaggedText::SkipValue(*s); }), kFailGeneral) << kind;
    }
}

namespace {

// Counts what its Read delivers and its put-backs; it closes the window, so that the
// readers take every byte through it.
class CountedReads : public RMemoryStream {
public:
    explicit CountedReads(const char* text) : RMemoryStream(text) { CloseReadWindow(); }

    void Read(void* buffer, int32_t count) override {
        RMemoryStream::Read(buffer, count);
        // Adds what was really delivered, which at the end of the data can be less than the count
        // asked for.
        delivered_ += GetLastCount();
    }
    void PutBack(uint8_t byte) override {
        RMemoryStream::PutBack(byte);
        ++putBacks_;
    }
    // The net advance: a byte that is read, put back and read again counts once.
    int32_t Taken() const { return delivered_ - putBacks_; }

private:
    int32_t delivered_ = 0;
    int32_t putBacks_ = 0;
};

}  // namespace

TEST_F(StreamWindow, AClosedWindowSendsEveryByteThroughRead) {
    CountedReads s("vers 12 name \"x\" { a 1 } line\r\nrest");
    EXPECT_EQ(TaggedText::GetToken(s), FourCharCode("vers"));
    EXPECT_EQ(TaggedText::GetLong(s), 12);
    TaggedText::GetToken(s);
    EXPECT_STREQ(TaggedText::GetString(s).GetBuffer(), "x");
    TaggedText::SkipValue(s);
    char line[16];
    s.ReadThrough(line, 15, '\n');
    // A byte taken past Read would move the position but not the counters, and the two would
    // differ.
    EXPECT_EQ(s.Taken(), s.GetPosition());
    // The tokens and blanks up to "line" take 25 bytes, then come 4 letters and CR LF: 25 + 4 + 2
    // = 31.
    EXPECT_EQ(s.GetPosition(), 31);
}

TEST_F(StreamWindow, ABlockTakenFromTheWindowLeavesTheStreamAsOneRead) {
    const std::string input = "0123456789abcdef";
    for (int kind = 0; kind < 5; ++kind) {
        // Two of the 16 bytes are read first, so 14 is exactly the rest and 15 is one too many.
        for (int32_t count : {0, 1, 5, 14, 15}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " count " + std::to_string(count));
            std::unique_ptr<RStream> taking = Open(kind, input, 0);
            std::unique_ptr<RStream> reading = Open(kind, input, 1);
            char skipped[2];
            taking->Read(skipped, 2);  // loads a file stream's buffer
            reading->Read(skipped, 2);
            const int32_t position = taking->GetPosition();
            // The result points into the stream's window, so it is compared below before this
            // stream is read again.
            const uint8_t* taken = WindowReader(*taking).Take(count);
            // The memory stream has to hand out 1, 5 and 14 bytes. A file stream may refuse any
            // count, as its buffer may hold too few.
            if (taken == nullptr) {
                // Only a count the window does not hold, and then nothing moved.
                EXPECT_TRUE(kind != 0 || count == 0 || count > 14);
                EXPECT_EQ(taking->GetPosition(), position);
                // Still the count of the two-byte read above.
                EXPECT_EQ(taking->GetLastCount(), 2);
                continue;
            }
            char read[16] = {};
            // An ordinary Read of the same count on the twin stream gives the expected bytes,
            // position, count and state.
            reading->Read(read, count);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(taken), size_t(count)),
                      std::string(read, size_t(count)));
            EXPECT_EQ(taking->GetPosition(), reading->GetPosition());
            EXPECT_EQ(taking->GetLastCount(), reading->GetLastCount());
            EXPECT_EQ(taking->GetState(), reading->GetState());
        }
    }
}
