#pragma once
#include <cstdint>

#include "framework/dialogs/RStdDialog.h"

class PlugInRecord;
class TImageSequenceWriter;

// The options of a sequence writer (view 6100): the first file number in 'NUMB', and the
// format's own options, asked once when the dialog first takes a target (unless the
// format needs none or has them) and again whenever a control other than 'help' is hit;
// alert 6009 when the format still has none.
class TSeqMovieOptionsDialog : public RStdDialog {
public:
    static constexpr int16_t kViewID = 6100;
    static constexpr uint32_t kNumberField = 0x4E554D42;  // 'NUMB'
    static constexpr uint32_t kHelpButton = 0x68656C70;   // 'help'

    TSeqMovieOptionsDialog() = default;
    ~TSeqMovieOptionsDialog() override;

    void* DoEvent(int32_t number, RObject* source, void* data) override;

    // Takes a copy of the record.
    void SetFormat(const PlugInRecord& format, int16_t channels, int16_t bitsPerChannel);
    // The dialog's record, for the caller to take over; null after that.
    PlugInRecord* TakeFormat();
    bool WereOptionsChosen() const { return chosen_ != 0; }
    // The format's options dialog on an empty image of the dialog's channels.
    void RunFormatOptions();

private:
    int16_t channels_ = 3;
    int16_t bitsPerChannel_ = 8;
    PlugInRecord* format_ = nullptr;
    uint8_t chosen_ = 0;
    uint8_t asked_ = 0;
};

// How ChooseOptions runs the dialog: modally unless replaced (tests answer it themselves);
// answers the identifier of the item that ended it.
using SeqOptionsDialogRunner = uint32_t (*)(TSeqMovieOptionsDialog& dialog);
void SetSeqOptionsDialogRunner(SeqOptionsDialogRunner runner);

// Runs the writer's options dialog; true when it was accepted and the format has options.
bool RunSeqMovieOptionsDialog(TImageSequenceWriter& writer, int16_t channels,
                              int16_t bitsPerChannel);
