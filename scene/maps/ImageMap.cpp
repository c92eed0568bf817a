/*
 * Samples a tiled picture at fixed-point surface points and gives maps their animation face, host
 * interface, copying and tagged storage. GetColor, GetValue and PointToPixel go through Prepare,
 * which keeps the scale of the last record and placement extent, and then PixelAt, which turns the
 * point into a pixel and fractions. Interpolated colours come from a cached group of four pixels,
 * the others through the image's cursor. Lookups move that cursor and rewrite the caches, so even
 * a read changes the map. Code that changes the picture has to call ForgetPicture, or the cached
 * tile and colours outlive it.
 */
#include "scene/maps/ImageMap.h"

#include <algorithm>
#include <cstring>

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/text/TaggedText.h"
#include "images/ImageTile.h"
#include "images/PixelGeometry.h"

namespace {

constexpr uint32_t kMapGroupType = FourCharCode("MAP ");
constexpr uint32_t kParamsGroupID = FourCharCode("MInf");
constexpr int32_t kParamsName = 55;
constexpr uint32_t kDefaultParamsTag = FourCharCode("DefM");
// 1.0 in 16.16.
constexpr int32_t kOne = 0x10000;
constexpr int16_t kScenesVersion3 = 3;

// Modulo the side, with a mirrored odd copy when seamless.
void WrapIntoPicture(int32_t side, bool seamless, int32_t* pixel, FixedNumber* fraction) {
    // The side must be above zero. Division truncates towards zero, so a negative remainder is
    // moved up one side and the copy down one: with side 4, pixel -1 becomes pixel 3 of copy -1.
    int32_t copy = *pixel / side;
    int32_t inside = *pixel % side;
    if (inside < 0) {
        inside += side;
        --copy;
    }
    *pixel = inside;
    // Mirroring reflects the whole position, fraction included: with side 4, 5.25 lies in copy 1
    // and becomes pixel 2 with fraction 0.75, which is 8 - 5.25. A fraction of 0 turns into a full
    // 1.0, so later steps must accept that value.
    if (seamless && (copy & 1) != 0) {
        *pixel = side - inside - 1;
        fraction->raw = kOne - fraction->raw;
    }
}

// The pixel of a 16.16 position in 64 bits on one axis of the picture, and the fraction
// towards the next: tiling wraps it into the picture, else it is limited to the picture.
[[gnu::always_inline]] inline void PlaceOnAxis(int64_t position, int32_t side,
                                               const MapParamFields& fields, int32_t* pixel,
                                               FixedNumber* fraction) {
    // The shift rounds down and the mask keeps a positive remainder: -0.25 becomes pixel -1 with
    // fraction 0.75.
    const int64_t whole = position >> 16;
    fraction->raw = static_cast<int32_t>(position & 0xFFFF);
    if (fields.tile == 0) {
        *pixel = static_cast<int32_t>(std::clamp<int64_t>(whole, 0, side - 1));
        return;
    }
    *pixel = static_cast<int32_t>(std::clamp<int64_t>(whole, INT32_MIN / 2, INT32_MAX / 2));
    // The pixel was limited before it was narrowed, so a very far position cannot change sign on
    // its way to 32 bits.
    WrapIntoPicture(side, fields.seamless != 0, pixel, fraction);
}

// A placement's extent on one axis, limited to 32 bits: placements come from files, and
// one from the lowest corner to the highest is wider than 16.16 holds.
FixedNumber ExtentOf(FixedNumber min, FixedNumber max) {
    const int64_t extent = int64_t{max.raw} - min.raw;
    return FixedNumber{static_cast<int32_t>(std::clamp<int64_t>(extent, INT32_MIN, INT32_MAX))};
}

// The position in pixels, 16.16: a far point with a large scale leaves 64 bits, and is
// then taken as far as 64 bits go, beyond the picture either way.
[[gnu::always_inline]] inline int64_t Scaled(int64_t position, FixedNumber scale) {
    // Two 16.16 factors give 32 fraction bits, and the shift takes 16 off again: position 0.5
    // (0x8000) at 100 pixels a unit (0x640000) gives 0x320000, pixel 50.
    int64_t product = 0;
    // Neither factor is zero when the product overflows, so comparing their signs is enough to
    // choose the end.
    if (__builtin_mul_overflow(position, int64_t{scale.raw}, &product))
        product = (position < 0) != (scale.raw < 0) ? INT64_MIN : INT64_MAX;
    return product >> 16;
}

uint32_t Clamp255(int64_t component) {
    return static_cast<uint32_t>(std::clamp<int64_t>(component, 0, 255));
}

// Components of 0 to 255 as 0x00RRGGBB.
uint32_t Word(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// The map interface's operations; the interface lives just behind its owner's pointer.
struct MapFace {
    // Must stay the first member: MapOf and the destructor cast a KVMapInterface pointer back to
    // MapFace, which works only while both share one address.
    KVMapInterface face;
    TImageMap* map;
};

TImageMap& MapOf(KVMapInterface* self) {
    return *reinterpret_cast<MapFace*>(self)->map;
}

// Hands out no further interface whatever identifier is asked for, and clears the result so the
// caller is not left with an old pointer.
int32_t FaceQueryInterface(KVMapInterface*, const KVGuid*, void** object) {
    if (object != nullptr) *object = nullptr;
    return KV_E_NOINTERFACE;
}

// Fills both slots after FaceQueryInterface. The face is not counted: it lives until its map is
// destroyed, however many callers hold it.
uint32_t FaceNoCount(KVMapInterface*) {
    return 0;
}

// Treats u and v as raw 16.16 positions in a unit square that is both placement and surface, with
// the map's active record. The result is 0 even when the map shows nothing; color and value then
// keep what they held.
int32_t FaceGetColor(KVMapInterface* self, int32_t u, int32_t v, KVColor16* color, int32_t* value) {
    FixedBBox2 unit;
    unit.min.Set(kFixedZero, kFixedZero);
    unit.max.Set(kFixedOne, kFixedOne);
    FixedVector2 point;
    point.Set(FixedNumber{u}, FixedNumber{v});
    RGB16 rgb;
    TImageMap& map = MapOf(self);
    if (!map.GetColor(unit, unit, point, &rgb)) return 0;
    if (color != nullptr) *color = {rgb.red, rgb.green, rgb.blue};
    FixedNumber darkness;
    if (value != nullptr && map.GetValue(unit, unit, point, &darkness)) *value = darkness.raw;
    return 0;
}

int32_t FaceInvalidate(KVMapInterface*) {
    return 0;
}

int32_t FaceGetTime(KVMapInterface* self) {
    return MapOf(self).GetMapTime();
}

int32_t FaceSetTime(KVMapInterface* self, int32_t time) {
    return MapOf(self).SetMapTime(time);
}

// Filled by position, so the order must follow the slots of KVMapInterfaceVtbl.
const KVMapInterfaceVtbl kMapFaceSlots = {FaceQueryInterface, FaceNoCount,    FaceNoCount,
                                          FaceGetColor,       FaceInvalidate, FaceGetTime,
                                          FaceSetTime};

}  // namespace

// The contents come from the map's virtual DescribeAnimation, so a derived kind can declare values
// of its own on the same face.
void TMapTimeBased::DescribeParams() {
    SetType(kMapGroupType, nullptr);
    map_.DescribeAnimation(*this);
}

// The face is a member of its map, so cloning it means cloning the map; the caller gets the face
// inside the new map and disposes of both through Delete.
TTimeBased* TMapTimeBased::Clone() {
    return &map_.CloneMap(1)->GetTimeBased();
}

// Destroys this face along with the map that contains it, so nothing may touch the face after the
// call.
void TMapTimeBased::Delete() {
    delete &map_;
}

TImageMap::TImageMap() = default;

TImageMap::~TImageMap() {
    // The file-reference table may still name the map.
    GetFoundationHooks().scene.unregisterFileRef(static_cast<RStreamable*>(this));
    // The object was allocated as a MapFace and has to be deleted as one. The pointer is null if
    // the interface was never asked for, which delete accepts.
    delete reinterpret_cast<MapFace*>(comInterface_);
}

void TImageMap::DescribeAnimation(TTimeBased& face) {
    face.SetParamGroup(&ownParams_, GetParamName(kParamsName).GetBuffer(), kParamsGroupID);
}

int16_t TImageMap::HeldDepth(int16_t depth) {
    if (depth == 2 || depth == 4) return 8;
    if (depth == 16 || depth == 24) return 32;
    return depth;
}

void TImageMap::Allocate(int32_t width, int32_t height, int16_t depth) {
    // The base is given the held depth, so a request for 24 bits sets up a 32-bit picture and
    // GetDepth no longer tells the depth asked for.
    TExpandableImage::Allocate(width, height, HeldDepth(depth));
    ForgetPicture();
}

// Built on the first call and handed out again on later ones; the map keeps ownership.
KVMapInterface* TImageMap::GetCOMInterface() {
    if (comInterface_ == nullptr) {
        auto* face = new MapFace{{&kMapFaceSlots}, this};
        comInterface_ = &face->face;
    }
    return comInterface_;
}

int32_t TImageMap::GetMapTime() {
    return 0;
}

int32_t TImageMap::SetMapTime(int32_t) {
    return KV_E_NOTIMPL;
}

TImageMap* TImageMap::CloneMap(int32_t mode) {
    // The cast relies on NewOfSameClass giving a TImageMap or a class derived from it. A derived
    // kind must override it, or its clone is a plain TImageMap.
    auto* copy = static_cast<TImageMap*>(NewOfSameClass());
    // The failure is caught only to delete the half-filled copy, then raised again for the caller.
    std::optional<CaughtFailure> failure = CatchFailure([&] { copy->CopyFrom(*this, mode); });
    if (failure) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

void TImageMap::CopyFrom(TImageMap& source, int32_t mode) {
    if (&source == this) return;
    source.ownParams_.CopyTo(ownParams_, mode);
    // The copy starts on its own record even if the source was using another one, so it holds no
    // pointer to a record whose lifetime it does not know.
    activeParams_ = &ownParams_;
    ForgetPicture();
    if (!source.HasTiles()) return;
    SetExpandable(source.IsExpandable());
    // The depth is passed as the source holds it, without HeldDepth. The layout and the colour
    // table are in place before the tiles are copied.
    SetupFrom(source.GetCache(), source.GetWidth(), source.GetHeight(), source.GetTileWidth(),
              source.GetTileHeight(), source.GetBackgroundColor(), source.GetDepth(),
              source.GetPlaneCount());
    if (source.GetColorTable() != nullptr)
        SetColorTable(source.GetColorTable(), source.GetColorCount());
    CopyTilesFrom(source);
}

void TImageMap::GetMapSize(int32_t* width, int32_t* height, int16_t* depth) {
    *width = GetWidth();
    *height = GetHeight();
    *depth = GetDepth();
}

// The record is borrowed, not copied: it must outlive its use here or be replaced by passing null.
// The prepared lookup needs no reset, since Prepare compares the record's address.
void TImageMap::SetActiveParams(TMapParams* params) {
    activeParams_ = params != nullptr ? params : &ownParams_;
}

// The lookups inline the check and the arithmetic.
[[gnu::always_inline]] inline const TImageMap::PreparedLookup& TImageMap::Prepare(
    const FixedBBox2& placement, TMapParams* params) {
    // Comes first because an update may change the picture's size or drop the prepared lookup, and
    // both are tested below.
    UpdatePicture();
    TMapParams& p = params != nullptr ? *params : *activeParams_;
    FixedVector2 extent;
    extent.Set(ExtentOf(placement.min.x, placement.max.x),
               ExtentOf(placement.min.y, placement.max.y));
    const PreparedLookup& l = prepared_;
    // Only the extent is compared, not the corners: PixelAt subtracts the corner itself, so a
    // placement that merely moves keeps its preparation.
    if (l.params != &p || p.HasAnimData() || !p.SameFields(l.fields) ||
        l.extent.x.raw != extent.x.raw || l.extent.y.raw != extent.y.raw ||
        l.pictureWidth != GetWidth() || l.pictureHeight != GetHeight())
        PrepareAgain(p, extent);
    return l;
}

void TImageMap::PrepareAgain(TMapParams& params, const FixedVector2& extent) {
    PreparedLookup& l = prepared_;
    // Nothing stays prepared if the size or the scale fails on the way.
    l.params = nullptr;
    // The size from the virtual GetMapSize sets the scale and may differ from the picture's own.
    // The picture's size is stored separately below, for Prepare to notice a change; the depth is
    // not used.
    int16_t depth = 0;
    GetMapSize(&l.width, &l.height, &depth);
    l.shows = params.GetScale(l.width, l.height, extent, &l.scaleX, &l.scaleY);
    // Set once the scale call has returned, also when it answered false: a placement that shows
    // nothing counts as prepared and is not worked out again.
    l.params = &params;
    // Copies just the plain MapParamFields part, which PixelAt and the colour steps then read
    // instead of the record.
    l.fields = params;
    l.extent = extent;
    l.pictureWidth = GetWidth();
    l.pictureHeight = GetHeight();
}

[[gnu::always_inline]] inline MapPixel TImageMap::PreparedLookup::PixelAt(
    const FixedBBox2& placement, const FixedBBox2& surface, const FixedVector2& point) const {
    // The point goes through a fixed order: relative to the placement's corner, wrapped, flipped,
    // turned, and only then scaled to pixels. Flips act on the surface's axes, so exchanging them
    // with an odd turn would mirror the other picture axis. 64 bits keep the differences of 32-bit
    // corners from overflowing.
    int64_t u = int64_t{point.x.raw} - placement.min.x.raw;
    int64_t v = int64_t{point.y.raw} - placement.min.y.raw;
    // A placement that starts before the surface wraps round its far edge.
    if (placement.min.x.raw < surface.min.x.raw && u > surface.max.x.raw) u -= surface.max.x.raw;
    if (placement.min.y.raw < surface.min.y.raw && v > surface.max.y.raw) v -= surface.max.y.raw;
    if (fields.flipHorizontal != 0) u = extent.x.raw - u;
    if (fields.flipVertical != 0) v = extent.y.raw - v;
    // The mask brings other counts down to a quarter turn, negative ones too: -1 counts as 3.
    switch (fields.rotation & 3) {
        case 1: {
            // On an extent of 4 by 2, the point (1, 0.5) becomes (0.5, 3). u now runs along the
            // extent's height and v along its width, which is why ComputeScale swaps the extent
            // for odd turns.
            const int64_t turned = v;
            v = extent.x.raw - u;
            u = turned;
            break;
        }
        case 2:
            u = extent.x.raw - u;
            v = extent.y.raw - v;
            break;
        case 3: {
            // The opposite turn: on an extent of 4 by 2, the point (1, 0.5) becomes (1.5, 1).
            const int64_t turned = extent.y.raw - v;
            v = u;
            u = turned;
            break;
        }
        default:
            break;
    }
    MapPixel pixel;
    PlaceOnAxis(Scaled(u, scaleX), width, fields, &pixel.x, &pixel.fractionX);
    PlaceOnAxis(Scaled(v, scaleY), height, fields, &pixel.y, &pixel.fractionY);
    return pixel;
}

bool TImageMap::PointToPixel(const FixedBBox2& placement, const FixedBBox2& surface,
                             const FixedVector2& point, MapPixel* pixel, TMapParams* params) {
    // Refers to prepared_, which the next Prepare may rewrite, so it is good for this lookup only.
    const PreparedLookup& lookup = Prepare(placement, params);
    if (!lookup.shows) return false;
    *pixel = lookup.PixelAt(placement, surface, point);
    return true;
}

uint32_t TImageMap::ReadColor(int32_t x, int32_t y) {
    MoveCursorForRead(x, y);
    const int16_t depth = GetDepth();
    // A set bit is black, a clear one white.
    if (depth == 1) return ReadBit() != 0 ? 0 : 0xFFFFFF;
    if (depth <= 8) {
        RGB16 entry;
        // Below 8 bits the index sits in the upper bits of the byte read: at depth 4, 0xB0 gives
        // entry 11.
        GetColorEntryRGB(ReadPixel8() >> (8 - depth), &entry);
        return Word(entry.red >> 8, entry.green >> 8, entry.blue >> 8);
    }
    if (depth == 16) {
        const uint16_t pixel = ReadPixel16();
        // Stretches 5 bits to 8 so that 31 reaches 255; the division rounds down, so 16 becomes
        // 131.
        const auto component = [&](int shift) { return ((pixel >> shift) & 0x1F) * 255 / 31; };
        return Word(component(10), component(5), component(0));
    }
    // The top byte is no part of the colour and is masked off.
    return ReadPixel32() & 0xFFFFFF;
}

bool TImageMap::KeepTileOf(int32_t x, int32_t y) {
    // Cleared first, so a pixel outside the picture leaves no old tile behind.
    tile_ = nullptr;
    if (!MoveCursorForRead(x, y)) return false;
    const PixelCursorState& cursor = GetCursor();
    tile_ = cursor.tile;
    // The cursor gives the pixel's place within its tile, so the difference is the tile's first
    // pixel in the picture. With the origin at 0 and tiles 256 wide, pixel 300 has tileX 44, the
    // tile starts at 256 and its column is 1.
    tileLeft_ = x - cursor.tileX;
    tileTop_ = y - cursor.tileY;
    tileColumn_ = FloorDivide(tileLeft_ - GetOrigin().h, GetTileWidth());
    tileRow_ = FloorDivide(tileTop_ - GetOrigin().v, GetTileHeight());
    return true;
}

[[gnu::always_inline]] inline const uint8_t* TImageMap::ResidentPixel(int32_t x, int32_t y,
                                                                      int32_t* tileX,
                                                                      int32_t* tileY) {
    // The tile of the last lookup serves again while it is still the record of its cell.
    const bool sameTile = tile_ != nullptr && x >= tileLeft_ && y >= tileTop_ &&
                          x - tileLeft_ < GetTileWidth() && y - tileTop_ < GetTileHeight() &&
                          FindTile(tileColumn_, tileRow_) == tile_;
    if (!sameTile && !KeepTileOf(x, y)) return nullptr;
    if (!tile_->HoldsData()) return nullptr;
    // Must come before GetData below, which reads the tile's buffer.
    if (!tile_->IsResident()) tile_->MakeResident();
    *tileX = x - tileLeft_;
    *tileY = y - tileTop_;
    // Four bytes a pixel: the caller, ReadNeighbourhood, comes here only at a depth of 32.
    return static_cast<const uint8_t*>(tile_->GetData()) + *tileY * GetTileRowBytes() + *tileX * 4;
}

namespace {

// The components of 0x00RRGGBB in 16-bit lanes, 0x0000'00GG'00RR'00BB, so that one
// product weighs all three.
uint64_t Spread(uint32_t word) {
    // 0x00112233 becomes 0x0000'0022'0011'0033. The masks drop the top byte, so a raw 32-bit pixel
    // can be passed as it is.
    return (word & 0xFF00FF) | uint64_t{word & 0xFF00} << 24;
}

uint32_t Gather(uint64_t lanes) {
    return static_cast<uint32_t>((lanes & 0xFF00FF) | ((lanes >> 24) & 0xFF00));
}

uint64_t SpreadAt(const uint8_t* at) {
    uint32_t word;
    // Copied rather than read through a cast pointer, which would need the address to be aligned
    // for a 32-bit word.
    std::memcpy(&word, at, 4);
    return Spread(word);
}

// Both spread colours mixed by the weight of the second (0 to 256): each lane's sum stays
// below 65536.
uint64_t Mix(uint64_t a, uint64_t b, uint32_t weight) {
    // Mixing 200 and 100 with weight 64 gives (200 * 192 + 100 * 64) >> 8 = 175. The mask removes
    // the low bits that the shift brings down from the lane above.
    return ((a * (256 - weight) + b * weight) >> 8) & 0x00FF'00FF'00FF;
}

}  // namespace

void TImageMap::ReadNeighboursByCursor(int32_t x, int32_t y, int32_t nextX, int32_t nextY) {
    // The order matches quad_ as Interpolate mixes it: the upper pair, then the lower pair.
    // ReadColor turns every depth into RGB first, so palette pictures are mixed by colour and not
    // by index.
    const int32_t at[4][2] = {{x, y}, {nextX, y}, {x, nextY}, {nextX, nextY}};
    for (int n = 0; n < 4; ++n) quad_[n] = Spread(ReadColor(at[n][0], at[n][1]));
}

[[gnu::always_inline]] inline void TImageMap::ReadNeighbourhood(int32_t x, int32_t y) {
    // Neighbours past the right or bottom edge lend their weight to the pixel itself.
    const bool right = x + 1 < GetWidth();
    const bool below = y + 1 < GetHeight();
    int32_t tileX = 0;
    int32_t tileY = 0;
    const uint8_t* base = GetDepth() == 32 ? ResidentPixel(x, y, &tileX, &tileY) : nullptr;
    // The test is on the tile, not the picture: with tiles 256 wide, a pixel at tileX 255 takes
    // the cursor path.
    if (base != nullptr && tileX + 1 < GetTileWidth() && tileY + 1 < GetTileHeight()) {
        // All four in one tile: straight from its buffer.
        const int32_t row = below ? GetTileRowBytes() : 0;
        const int32_t step = right ? 4 : 0;
        quad_[0] = SpreadAt(base);
        quad_[1] = SpreadAt(base + step);
        quad_[2] = SpreadAt(base + row);
        quad_[3] = SpreadAt(base + row + step);
        return;
    }
    ReadNeighboursByCursor(x, y, right ? x + 1 : x, below ? y + 1 : y);
}

[[gnu::always_inline]] inline uint32_t TImageMap::Interpolate(const MapPixel& pixel) {
    // ForgetPicture sets lastX_ to -1, which matches no pixel because PlaceOnAxis gives none below
    // 0. A coordinate above 32767 does not equal its 16-bit copy either and is simply read again.
    if (pixel.x != lastX_ || pixel.y != lastY_) {
        ReadNeighbourhood(pixel.x, pixel.y);
        lastX_ = static_cast<int16_t>(pixel.x);
        lastY_ = static_cast<int16_t>(pixel.y);
    }
    // Eight bits of each fraction weigh 8-bit components exactly enough.
    const uint32_t wx = static_cast<uint32_t>(pixel.fractionX.raw + 0x80) >> 8;
    // Rounded to the nearest 256th: 0x8000 gives 128, while 0xFFFF and the 1.0 of a mirrored copy
    // give 256, the second colour alone.
    const uint32_t wy = static_cast<uint32_t>(pixel.fractionY.raw + 0x80) >> 8;
    // Mixes along the rows first, then between the two results; both row mixes share wx.
    return Gather(Mix(Mix(quad_[0], quad_[1], wx), Mix(quad_[2], quad_[3], wx), wy));
}

bool TImageMap::GetColor(const FixedBBox2& placement, const FixedBBox2& surface,
                         const FixedVector2& point, RGB16* color, TMapParams* params) {
    const PreparedLookup& lookup = Prepare(placement, params);
    if (!lookup.shows) return false;
    const MapPixel pixel = lookup.PixelAt(placement, surface, point);
    const MapParamFields& p = lookup.fields;
    uint32_t word = p.interpolate != 0 ? Interpolate(pixel) : ReadColor(pixel.x, pixel.y);
    // 255 - c for each component.
    if (p.invert != 0) word ^= 0xFFFFFF;
    // Applied after the inversion, so the order shows: 200 inverted is 55, and brightness 1.5
    // makes it 82. Without inversion 200 would become 300 and be limited to 255.
    if (p.brightness.raw != kOne) {
        const auto times = [&](int shift) {
            return Clamp255((int64_t{(word >> shift) & 0xFF} * p.brightness.raw) >> 16);
        };
        word = Word(times(16), times(8), times(0));
    }
    *color = {static_cast<uint16_t>(word >> 8 & 0xFF00), static_cast<uint16_t>(word & 0xFF00),
              static_cast<uint16_t>(word << 8 & 0xFF00)};
    return true;
}

bool TImageMap::GetValue(const FixedBBox2& placement, const FixedBBox2& surface,
                         const FixedVector2& point, FixedNumber* value, TMapParams* params) {
    const PreparedLookup& lookup = Prepare(placement, params);
    if (!lookup.shows) return false;
    const MapPixel pixel = lookup.PixelAt(placement, surface, point);
    const MapParamFields& p = lookup.fields;
    // Reads the single pixel even when the record asks for interpolation.
    const uint32_t word = ReadColor(pixel.x, pixel.y);
    int64_t result = 0;
    if (GetDepth() == 1) {
        // ReadColor gives 0 for a set bit.
        result = word == 0 ? kOne : 0;
    } else {
        // Weighs red, green and blue 1:2:1, at most 1020. Black gives 1.0; white gives 0x10000 -
        // 0xFF00 = 0x100, a little above zero.
        const int64_t sum = int64_t{word >> 16} + 2 * (word >> 8 & 0xFF) + (word & 0xFF);
        result = kOne - (sum << 8) / 4;
    }
    if (p.invert != 0) result = kOne - result;
    // Not limited to 1.0: brightness 2.0 turns 0.75 into 1.5. The result so far lies between 0 and
    // 1.0, so the product fits 32 bits again after the shift.
    if (p.brightness.raw != kOne) result = (result * p.brightness.raw) >> 16;
    value->raw = static_cast<int32_t>(result);
    return true;
}

void TImageMap::WriteMapFields(RStream& stream) {
    ownParams_.WriteTagged(stream, kDefaultParamsTag);
    // For this version the active record's fields also go straight into the map's own stream,
    // where ReadTag picks them up through ReadInlineTag.
    if (gTaggedTextVersion == kScenesVersion3) activeParams_->WriteInlineFields(stream);
}

void TImageMap::WriteFields(RStream& stream) {
    TExpandableImage::WriteFields(stream);
    WriteMapFields(stream);
}

void TImageMap::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kDefaultParamsTag) return ownParams_.ReadFrom(stream);
    // Goes to the active record, which is the map's own unless SetActiveParams chose another. An
    // unknown tag comes back false and passes to the base class.
    if (activeParams_->ReadInlineTag(tag, stream)) return;
    TExpandableImage::ReadTag(tag, stream);
}

void ReleaseMapUser(TImageMap* map, void* user) {
    DetachImageUser(map, user);
}
