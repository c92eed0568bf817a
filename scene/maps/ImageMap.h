#pragma once
#include <cstdint>

#include "components/TimeBased.h"
#include "foundation/geometry/FixedBBox.h"
#include "hostapi/MapInterface.h"
#include "images/SharedImage.h"
#include "scene/maps/MapParams.h"

// Where a surface point falls in a map's picture: the pixel and the 16.16 fractions
// towards the next one.
struct MapPixel {
    int32_t x = 0;
    int32_t y = 0;
    FixedNumber fractionX{};
    FixedNumber fractionY{};
};

class TImageMap;

// The animation face of a map: group 'MAP ' holding its parameter record as 'MInf'.
class TMapTimeBased : public TTimeBased {
public:
    explicit TMapTimeBased(TImageMap& map) : map_(map) {}
    void DescribeParams() override;
    TTimeBased* Clone() override;
    void Delete() override;

private:
    TImageMap& map_;
};

// A texture: a shared picture laid onto a surface by a parameter record. Pictures of 2
// or 4 bits are held at 8, of 16 or 24 bits at 32. The placement rectangle and the point
// are in surface units; a placement of no extent, or a map without a picture, shows no
// colour (the lookups answer false and leave the colour alone).
class TImageMap : public TExpandableImage {
public:
    static constexpr uint32_t kTypeCode = FourCharCode("IMAP");

    TImageMap();
    ~TImageMap() override;

    TPersistentImage* NewOfSameClass() const override { return new TImageMap; }
    void Allocate(int32_t width, int32_t height, int16_t depth) override;

    virtual KVMapInterface* GetCOMInterface();
    // The movie time of the map interface: 0, and E_NOTIMPL for setting, here.
    virtual int32_t GetMapTime();
    virtual int32_t SetMapTime(int32_t time);
    // A new map of the same kind holding a copy of this one.
    virtual TImageMap* CloneMap(int32_t mode);
    // The picture, the own parameters (their animation data by the mode) and the kind's
    // own state.
    virtual void CopyFrom(TImageMap& source, int32_t mode);
    // The colour as 16-bit components (8-bit value x 256).
    virtual bool GetColor(const FixedBBox2& placement, const FixedBBox2& surface,
                          const FixedVector2& point, RGB16* color, TMapParams* params = nullptr);
    // 1.0 for a set bit of a 1-bit picture, else the pixel's darkness.
    virtual bool GetValue(const FixedBBox2& placement, const FixedBBox2& surface,
                          const FixedVector2& point, FixedNumber* value,
                          TMapParams* params = nullptr);
    virtual uint32_t GetTypeCode() const { return kTypeCode; }
    // Declares the map's animatable values on its face.
    virtual void DescribeAnimation(TTimeBased& face);
    virtual void GetMapSize(int32_t* width, int32_t* height, int16_t* depth);
    virtual bool PointToPixel(const FixedBBox2& placement, const FixedBBox2& surface,
                              const FixedVector2& point, MapPixel* pixel,
                              TMapParams* params = nullptr);

    // Null gives the own record back.
    void SetActiveParams(TMapParams* params);
    TMapParams& GetActiveParams() { return *activeParams_; }
    TMapParams& GetOwnParams() { return ownParams_; }
    TMapTimeBased& GetTimeBased() { return timeBased_; }

    using TSharedImage::ReadFrom;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override { return GetTypeCode(); }

protected:
    // The depth a picture of the depth is held at.
    static int16_t HeldDepth(int16_t depth);
    // Brings the picture up to date before a lookup; nothing for a plain image.
    virtual void UpdatePicture() {}
    // The picture changed: neither the interpolation cache nor the prepared lookup match it.
    void ForgetPicture() {
        lastX_ = -1;
        tile_ = nullptr;
        prepared_.params = nullptr;
    }
    void WriteMapFields(RStream& stream);

private:
    // What the lookups derive from their record, the map's size and the placement's
    // extent, kept while none of them changes. A record with animation data is prepared
    // for every lookup: its counts may move with time.
    struct PreparedLookup {
        // The record prepared for; none when nothing is.
        TMapParams* params = nullptr;
        MapParamFields fields{};
        FixedVector2 extent{};
        // The picture's own size, which a new set-up changes without telling the map.
        int32_t pictureWidth = 0;
        int32_t pictureHeight = 0;
        // False when the lookups show nothing.
        bool shows = false;
        // The map's size and the scale for it.
        int32_t width = 0;
        int32_t height = 0;
        FixedNumber scaleX{};
        FixedNumber scaleY{};

        MapPixel PixelAt(const FixedBBox2& placement, const FixedBBox2& surface,
                         const FixedVector2& point) const;
    };

    // Brings the picture up to date, then answers the lookup for the record (the active
    // one for none) and the placement, prepared again where it no longer matches.
    const PreparedLookup& Prepare(const FixedBBox2& placement, TMapParams* params);
    // Out of line: the lookups inline Prepare, and this runs only on a change.
    [[gnu::noinline]] void PrepareAgain(TMapParams& params, const FixedVector2& extent);
    // The pixel's colour as 0x00RRGGBB.
    uint32_t ReadColor(int32_t x, int32_t y);
    // The mix of the pixel and its neighbours as 0x00RRGGBB; their colours (the pixel's
    // own too) are kept for the next lookup of the same pixel.
    uint32_t Interpolate(const MapPixel& pixel);
    void ReadNeighbourhood(int32_t x, int32_t y);
    // The four pixels through the cursor, one by one: where they are not all in one
    // resident 32-bit tile. Out of line, like the other rare paths of the lookups.
    [[gnu::noinline]] void ReadNeighboursByCursor(int32_t x, int32_t y, int32_t nextX,
                                                  int32_t nextY);
    // A 32-bit pixel's bytes in its tile, made resident, and its place in the tile; null
    // outside the picture or where the tile holds no data.
    const uint8_t* ResidentPixel(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY);
    // Moves the cursor to the pixel and keeps its tile; false outside the picture.
    [[gnu::noinline]] bool KeepTileOf(int32_t x, int32_t y);

    TMapParams ownParams_;
    TMapParams* activeParams_ = &ownParams_;
    TMapTimeBased timeBased_{*this};
    KVMapInterface* comInterface_ = nullptr;
    int16_t lastX_ = -1;
    int16_t lastY_ = -1;
    // The tile of the last neighbourhood read, its cell and its first pixel.
    TImageTile* tile_ = nullptr;
    int32_t tileColumn_ = 0;
    int32_t tileRow_ = 0;
    int32_t tileLeft_ = 0;
    int32_t tileTop_ = 0;
    // The last pixel and its right, lower and lower-right neighbours, each component in
    // a 16-bit lane (0x0000'00GG'00RR'00BB).
    uint64_t quad_[4] = {};
    PreparedLookup prepared_;
};

// Lets a user go of the shared picture (nothing without one).
void ReleaseMapUser(TImageMap* map, void* user);
