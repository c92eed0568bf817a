/*
 * Turns a frame index into a numbered path and saves that frame's image there through a format
 * plug-in. The first number, the frame count and the base class's path decide each name, so the
 * count is set before Begin and refused from then until End clears the writing flag. The plug-in's
 * saved options live in the format record the writer owns, which AdoptFormat can replace.
 */
#include "images/movies/ImageSequenceWriter.h"

#include <algorithm>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "images/Image.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageOperations.h"
#include "images/movies/DataBlock.h"
#include "images/movies/ImageSequenceMovie.h"
#include "images/movies/SeqMovieOptionsDialog.h"
#include "images/movies/SequenceNames.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"

namespace {

constexpr int32_t kTestImageSide = 128;
constexpr int16_t kTestImageDepth = 32;

// The tests run from the widest capacity to the narrowest, so a format that answers yes to several
// gets the largest: RGB with extra channels gives 4, not 3.
int16_t ChannelCapacity(const PlugInRecord& format) {
    if (format.WritesManyChannels()) return 16;
    if (format.WritesExtraChannels()) return 4;
    if (format.WritesRGB()) return 3;
    return 1;
}

bool FileExists(const RString& path) {
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(path.GetBuffer(), false);
    return file->Exists();
}

}  // namespace

TImageSequenceWriter::TImageSequenceWriter(const PlugInRecord& format)
    : format_(FailIfNull(format.Clone())) {
    SetupSequenceFileType(*format_, fileType_);
    channelCapacity_ = ChannelCapacity(*format_);
}

TImageSequenceWriter::~TImageSequenceWriter() {
    delete format_;
}

// The parameters are 64-bit so that the sum of two 32-bit numbers cannot overflow before it is
// compared. The bound is on the sum, one more than the last file number: first 1 with 9999 frames
// checks 10000.
void TImageSequenceWriter::CheckNumbers(int64_t first, int64_t count) {
    if (first < 0 || count < 0 || first + count > kLargestWriterNumber)
        RaiseFailure(kFailGeneral, 0);
}

// Only the format record is carried over: the clone's first number and frame count start again at
// 1 and 9999.
TMovieWriter* TImageSequenceWriter::Clone() {
    return new TImageSequenceWriter(*format_);
}

bool TImageSequenceWriter::HasChosenOptions() {
    return format_->GetSavedHandle() != nullptr;
}

bool TImageSequenceWriter::SkipsOptionsPrompt() {
    return format_->HasProgramMarker();
}

bool TImageSequenceWriter::ChooseOptions(int16_t channels, int16_t bitsPerChannel) {
    return RunSeqMovieOptionsDialog(*this, channels, bitsPerChannel);
}

void TImageSequenceWriter::AdoptFormat(PlugInRecord* format) {
    // Adopting the record already held must do nothing, or the delete below would leave the writer
    // with a dead pointer.
    if (format == nullptr || format == format_) return;
    delete format_;
    format_ = format;
}

void TImageSequenceWriter::SetFirstNumber(int32_t first) {
    // Checked before it is stored, so a refused number leaves the old one in place.
    CheckNumbers(first, frameCount_);
    firstNumber_ = first;
}

void TImageSequenceWriter::Begin(const RString& path, int16_t width, int16_t height,
                                 int16_t frameRate, bool resume) {
    TMovieWriter::Begin(path, width, height, frameRate, resume);
    if (askForOptions_ != 0 && format_->GetSavedHandle() == nullptr &&
        !format_->HasProgramMarker()) {
        TImageApplication* application = FailIfNull(GetImageApplication());
        TImage test;
        test.Setup(application->GetTileCache(), kTestImageSide, kTestImageSide,
                   RGB16{0xFFFF, 0xFFFF, 0xFFFF}, kTestImageDepth, 1);
        // The options are asked on a clone, so a failure, or a call that leaves no saved handle,
        // keeps the writer's own record as it was. The adopted record is a second clone, because
        // the first is freed with its pointer.
        std::unique_ptr<PlugInRecord> clone(format_->Clone());
        AskFormatOptions(*clone, test, FormatCallOptionsFor(test, nullptr));
        if (clone->GetSavedHandle() != nullptr) AdoptFormat(clone->Clone());
    }
    writing_ = 1;
}

void TImageSequenceWriter::WriteFrame(TTiledImage& image, int32_t frame) {
    auto* frameImage = dynamic_cast<TImage*>(&image);
    if (frameImage == nullptr) RaiseFailure(kFailGeneral, 0);
    RString255 path;
    GetFramePath(path, frame);
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(path.GetBuffer(), false);
    // An existing file that may not be written is refused before anything is made.
    file->SetOpenMode(RFileSpec::kOpenWrite);
    SaveWithFormatPlugIn(*format_, *frameImage, *file, FormatCallOptionsFor(*frameImage, nullptr));
}

TDataBlock* TImageSequenceWriter::GetOptions() {
    auto block = std::make_unique<TDataBlock>();
    block->Allocate(kOptionsSize);
    const auto first = static_cast<uint32_t>(firstNumber_);
    // The low byte goes first: 258 is stored as 2, 1, 0, 0. The caller owns the block.
    for (int i = 0; i < kOptionsSize; ++i) block->GetBytes()[i] = static_cast<uint8_t>(first >> (8 * i));
    return block.release();
}

void TImageSequenceWriter::SetOptions(const TDataBlock& block) {
    if (block.GetSize() < kOptionsSize) RaiseFailure(kFailGeneral, 0);
    uint32_t first = 0;
    // Read from the last byte down, 2, 1, 0, 0 gives 258 again. A value with its top bit set turns
    // negative in the cast and is refused by SetFirstNumber.
    for (int i = kOptionsSize - 1; i >= 0; --i) first = first << 8 | block.GetBytes()[i];
    SetFirstNumber(static_cast<int32_t>(first));
}

void TImageSequenceWriter::GetFramePath(RString& path, int32_t frame) {
    // Frames count from 1: with first number 10, frame 3 is file 12.
    const int64_t number = int64_t{frame} + firstNumber_ - 1;
    if (number < 0 || number > kLargestWriterNumber) RaiseFailure(kFailGeneral, 0);
    RString255 name;
    MakeWriterFrameName(static_cast<int32_t>(number), RString255(path_), name);
    // The frame's file has the format's extension, whatever the path given had.
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(name.GetBuffer(), false);
    if (fileType_.CountExtensions() > 0) GiveExtensionCode(*file, fileType_.GetExtension(1));
    file->GetPath(path);
}

void TImageSequenceWriter::SetFrameCount(int32_t count) {
    // The count sets the padding of the names, so a change while writing could give later frames a
    // different number of digits.
    if (writing_ != 0) RaiseFailure(kFailGeneral, 0);
    CheckNumbers(firstNumber_, count);
    frameCount_ = count;
}

bool TImageSequenceWriter::CheckTargetFiles(int32_t request, const RString& path) {
    if (request != 2) return true;
    // 99 frames check 99 names and 100 frames only one; a count of 0 checks none and answers
    // false.
    const int32_t checked = frameCount_ < kCheckedFrameLimit ? frameCount_ : 1;
    for (int32_t i = 0; i < checked; ++i) {
        RString255 name;
        MakeWriterFrameName(firstNumber_ + i, path, name);
        if (FileExists(name)) return true;
    }
    return false;
}

void TImageSequenceWriter::MakeWriterFrameName(int32_t number, const RString& path,
                                               RString& name) {
    if (number < 0 || number > kLargestWriterNumber) RaiseFailure(kFailGeneral, 0);
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    // First number 1 with 250 frames gives 250, so file 7 is padded to three digits. A number
    // beyond the last frame is padded by its own length instead.
    const int32_t last = std::max(number, frameCount_ + firstNumber_ - 1);
    AppendWriterNumber(number, last, file->GetMaxNameLength(), path, name);
}
