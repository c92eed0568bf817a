#pragma once
#include <cstdint>

#include "framework/dialogs/RStdDialog.h"

class RStaticText;
class TMoviePlayerView;
class TMovieReference;

// The dialog that picks a time of a movie: a player ('MOPL') on a clone of the movie, the
// frame number shown ('ETIM') and the movie's description.
class RMovieTimeDialog : public RStdDialog {
public:
    static constexpr uint32_t kPlayerID = 0x4D4F504C;         // 'MOPL'
    static constexpr uint32_t kFrameNumberID = 0x4554494D;    // 'ETIM'
    static constexpr uint32_t kMagnificationID = 0x4D41474E;  // 'MAGN'
    static constexpr int16_t kTemplateID = 6014;

    ~RMovieTimeDialog() override;

    // Raises -5 without 'ETIM' or 'MOPL'.
    void FinishCreate(RDocument* document) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    // Shows a clone of the movie at the time.
    void Setup(TMovieReference& movie, int32_t time);
    int32_t GetTime();

    TMoviePlayerView* GetPlayer() const { return player_; }

private:
    void ShowFrameNumber(int32_t time);
    void ReleaseMovie();

    TMoviePlayerView* player_ = nullptr;
    TMovieReference* movie_ = nullptr;
    RStaticText* frameNumber_ = nullptr;
};
