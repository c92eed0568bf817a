#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "scene/maps/MapParams.h"
#include "scene/shading/ShElement.h"

class TImageMap;
class TMovieMap;

// A texture leaf: samples its image map, laid by its own map parameters ('MInf', the
// animatable group) onto the shape's map rectangle, at the hit's (u, v) in the request's
// UV space. The element is one of its map's users while it holds it. With the
// transparent-white flag, a point of the key colour (0xFF00 in each 16-bit component,
// just under white) is sampled without interpolation and leaves the layer below: the
// shape's coverage becomes 0, as it does outside the map; without a map nothing is
// written. The flag is also the needs-blend flag, so a composite holding it blends.
//
// Parameters by tag: 'CMap' the map object (a pointer), 'cmap' the same, 'brit' the
// brightness, 'flph' and 'flpv' the flips (bytes), 'ndeg' the 16-bit rotation.
class TShMap : public TShElement {
public:
    static constexpr uint32_t kElementType = FourCharCode("smap");
    static constexpr int32_t kEditorView = 9903;

    TShMap();
    ~TShMap() override;

    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;
    // Same type, flag, key colour and map object, and parameters that lay the map alike.
    bool IsEqualTo(TShElement* other) override;
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override;
    // True when the other element is constant.
    bool TestElement(TShElement* other) override;
    // Value kinds (1 and 4) set the value-or-vector flag; others clear it.
    void SetDataKind(int32_t kind) override;
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    // Without a map, a new square 32-bit map of the paint canvas size in the source's
    // colour; the map is taken for change (a private copy when shared) and opened in the
    // editor.
    void OpenMap(RObject* editor, int32_t mode, const ColorValue* colorSource) override;
    bool GetParameter(uint32_t tag, void* out) override;
    bool SetParameter(uint32_t tag, const void* in) override;
    void SetupAnimatableParams() override;

    // Leaves the old map's users and joins the new one's (or none).
    virtual void SetMap(TImageMap* map);
    TImageMap* GetMap() const { return map_; }
    TMapParams& GetParams() { return params_; }
    bool IsTransparentWhite() const { return transparentWhite_ != 0; }
    void SetTransparentWhite(bool transparent);
    bool IsValueOrVector() const { return valueOrVector_ != 0; }
    const ColorValue& GetKeyColor() const { return keyColor_; }

protected:
    TShMap(uint32_t elementType, int32_t editorView);

    // The map a block of older files embeds.
    virtual TImageMap* NewEmbeddedMap();
    void ReadBlockTag(uint32_t tag, RStream& stream) override;
    void WriteBlockFields(RStream& stream) override;

private:
    void ReadEmbeddedMap(RStream& stream);
    // Sets a map read from a file; one that cannot be set is deleted.
    void TakeReadMap(TImageMap* map);
    void WriteEmbeddedMap(RStream& stream);

    TImageMap* map_ = nullptr;
    TMapParams params_;
    uint8_t valueOrVector_ = 0;
    uint8_t transparentWhite_ = 0;
    ColorValue keyColor_;
};

// A texture leaf over one frame of a movie map: each element keeps its own frame time
// ('MTIM', animatable), which the map shows for it before each lookup. Only movie maps
// can be set (-1 otherwise); setting one takes its current time. A copy in mode 2 is
// keyed to follow the scene time (the movie plays at its own speed).
class TShMovieMap : public TShMap {
public:
    static constexpr uint32_t kElementType = FourCharCode("smov");
    static constexpr int32_t kEditorView = 9909;

    TShMovieMap();

    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    void SetupAnimatableParams() override;
    void SetMap(TImageMap* map) override;

    int32_t GetFrameTime() const { return frameTime_; }
    // Reports 'MTIM' modified when the time changes.
    void SetFrameTime(int32_t time);

protected:
    TImageMap* NewEmbeddedMap() override;

private:
    // The map shows this element's frame.
    void ShowFrame();
    TMovieMap* GetMovieMap() const;

    int32_t frameTime_ = -1;
};
