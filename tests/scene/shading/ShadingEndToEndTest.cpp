// A sphere shaded pixel by pixel through the layers of its domain, as an extension sees
// it: the default primer from the resources, a rectangle showing a picture that the BMP
// format plug-in read, an oval of the checker extension at half opacity and a painted
// 8-bit region. The picture, written as a PNG and read back, is compared with a model of
// the layering computed here in floating point from the layout alone.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "images/SharedImage.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInScan.h"
#include "scene/files/FileRefTable.h"
#include "scene/maps/ImageMap.h"
#include "scene/maps/MapStartup.h"
#include "scene/shading/RegionShape.h"
#include "scene/shading/ShExternal.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShValueElements.h"
#include "scene/shading/ShaderFamily.h"
#include "scene/shading/ShadingDomain.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"
#include "tests/scene/shading/ComplexTestSupport.h"
#include "tests/scene/shading/ShapeTestSupport.h"
#include "winsys/control/FileMappings.h"

namespace {

namespace fs = std::filesystem;
using shape_test::Rect;

constexpr int32_t kView = 256;
constexpr uint32_t kFormatPlugIn = FourCharCode("8BIF");
constexpr uint32_t kChecker = FourCharCode("chkr");
// Pixels the ray misses.
constexpr uint8_t kBackground[3] = {20, 40, 60};

// The layout in the sphere's (u, v): u is the longitude from the +x axis over pi (0 to 2,
// the view from +x shows 1.5 to 2 and 0 to 0.5), v the latitude from the south pole (0)
// to the north pole (2).
const ShadingUVRect kPicturePlace = Rect(0.35, -0.3, 1.25, 0.2);  // across u = 0
const ShadingUVRect kOvalPlace = Rect(0.8, 0.02, 1.5, 0.45);
const ShadingUVRect kMaskPlace = Rect(0.5, 1.6, 1.4, 1.95);
constexpr double kOvalOpacity = 0.5;
constexpr double kRegionOpacity = 0.75;
constexpr double kSquaresPerUnit = 8;
const ColorValue kFirstSquare = Rgb(1, 0.85, 0.1);
const ColorValue kSecondSquare = Rgb(0.1, 0.3, 0.9);
const ColorValue kPaint = Rgb(0.9, 0.15, 0.3);
// Channel 1 of 'SHAD' 9800, the default object shader.
const ColorValue kPrimerColour = Rgb(0.8, 0.8, 0.8);

// The picture, top row first, with white (the key colour) here and there.
constexpr int32_t kPictureWidth = 8;
constexpr int32_t kPictureHeight = 6;
uint32_t PicturePixel(int32_t x, int32_t y) {
    if ((x + 2 * y) % 7 == 0) return 0xFFFFFF;
    return static_cast<uint32_t>(20 + 30 * x) << 16 | static_cast<uint32_t>(10 + 40 * y) << 8 |
           static_cast<uint32_t>(200 - 20 * x);
}

// The region's mask; its row 0 lies at the greatest v.
constexpr int32_t kMaskWidth = 12;
constexpr int32_t kMaskHeight = 10;
uint8_t MaskPixel(int32_t column, int32_t row) {
    static constexpr uint8_t kLevels[] = {0, 255, 128, 64, 200};
    return kLevels[(column + 2 * row) % 5];
}

// ---- The model, in doubles -------------------------------------------------------------

double Real(FixedNumber value) {
    return value.raw / 65536.0;
}

struct Colour {
    double r, g, b;
};

Colour ColourOf(const ColorValue& value) {
    return {Real(value.c1), Real(value.c2), Real(value.c3)};
}

// A map pixel: 8-bit components stored as 16-bit ones (component x 256).
Colour ColourOf(uint32_t pixel) {
    return {(pixel >> 16 & 0xFF) / 256.0, (pixel >> 8 & 0xFF) / 256.0, (pixel & 0xFF) / 256.0};
}

Colour Blend(const Colour& over, const Colour& under, double coverage) {
    const auto mix = [&](double a, double b) { return coverage * a + (1 - coverage) * b; };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

struct Box {
    explicit Box(const ShadingUVRect& r)
        : top(Real(r.top)), left(Real(r.left)), bottom(Real(r.bottom)), right(Real(r.right)) {}
    // Left and top edges lie outside, right and bottom inside.
    bool Holds(double u, double v) const {
        return u > left && u <= right && v > top && v <= bottom;
    }
    double top, left, bottom, right;
};

// A pixel of a side along an axis, from where the point lies between the two edges.
int32_t PixelAlong(double from, double to, double at, int32_t side) {
    return static_cast<int32_t>(std::floor((at - from) * side / (to - from)));
}

// What the model met at a point, so that the test knows the view shows every case.
enum Seen : uint32_t {
    kSeenPicture = 1,
    kSeenAcrossZero = 2,
    kSeenKey = 4,
    kSeenFullPaint = 8,
    kSeenPartPaint = 16,
    kSeenFirstSquare = 32,
    kSeenSecondSquare = 64,
    // The layers above the picture over one of its pixels: painter's order shows there.
    kSeenPaintOverPicture = 128,
    kSeenSquareOverPicture = 256,
    kSeenAll = 511,
};

// The layers at (u, v) in painter's order: the primer, the picture, the paint, the oval.
Colour ModelAt(double u, double v, uint32_t* seen) {
    Colour colour = ColourOf(kPrimerColour);

    // The rectangle starts before u = 0: a point beyond its right edge is taken one turn
    // (2.0) back. Keyed pixels leave the primer.
    const Box picture(kPicturePlace);
    const double local = u <= picture.right ? u : u - 2;
    bool onPicture = false;
    if (picture.Holds(local, v)) {
        const int32_t x = std::clamp(PixelAlong(picture.left, picture.right, local, kPictureWidth),
                                     0, kPictureWidth - 1);
        const int32_t y = std::clamp(PixelAlong(picture.top, picture.bottom, v, kPictureHeight), 0,
                                     kPictureHeight - 1);
        const uint32_t pixel = PicturePixel(x, y);
        if (pixel == 0xFFFFFF) {
            *seen |= kSeenKey;
        } else {
            colour = ColourOf(pixel);
            onPicture = true;
            *seen |= local < 0 ? kSeenPicture | kSeenAcrossZero : kSeenPicture;
        }
    }

    // The region covers b / 256 of its opacity where its mask holds b, all of it for 255.
    const Box mask(kMaskPlace);
    const int32_t column = PixelAlong(mask.left, mask.right, u, kMaskWidth);
    const int32_t row = PixelAlong(mask.bottom, mask.top, v, kMaskHeight);
    if (column >= 0 && column < kMaskWidth && row >= 0 && row < kMaskHeight) {
        const uint8_t b = MaskPixel(column, row);
        if (b != 0) {
            const double level = b == 255 ? 1 : b / 256.0;
            colour = Blend(ColourOf(kPaint), colour, level * kRegionOpacity);
            *seen |= b == 255 ? kSeenFullPaint : kSeenPartPaint;
            if (onPicture) *seen |= kSeenPaintOverPicture;
        }
    }

    // The oval inscribed in its rectangle, in squares of the checker.
    const Box oval(kOvalPlace);
    const double du = (u - (oval.left + oval.right) / 2) / ((oval.right - oval.left) / 2);
    const double dv = (v - (oval.top + oval.bottom) / 2) / ((oval.bottom - oval.top) / 2);
    if (oval.Holds(u, v) && du * du + dv * dv < 1) {
        const auto square = [](double t) {
            return static_cast<int64_t>(std::floor(t * kSquaresPerUnit));
        };
        const bool first = (square(u) + square(v)) % 2 == 0;
        colour = Blend(ColourOf(first ? kFirstSquare : kSecondSquare), colour, kOvalOpacity);
        *seen |= first ? kSeenFirstSquare : kSeenSecondSquare;
        if (onPicture) *seen |= kSeenSquareOverPicture;
    }
    return colour;
}

// The 8-bit component of the picture: the high byte of the 16-bit one (1.0 is 0xFFFF).
uint8_t Byte(double component) {
    return static_cast<uint8_t>(std::clamp(std::floor(component * 256), 0.0, 255.0));
}

// The sphere mapping's (u, v) of a point of the unit sphere about the origin.
void SphereUV(double x, double y, double z, double* u, double* v) {
    using std::numbers::pi;
    double longitude = std::atan2(y, x);
    if (longitude < 0) longitude += 2 * pi;
    *u = longitude / pi;
    *v = (std::atan2(z, std::hypot(x, y)) + pi / 2) * 2 / pi;
}

// The shading computes (u, v) in 16.16 with its own arctangent, so its coordinates lie a
// little off the model's. Where the layout changes that close to a point (an edge, a
// picture or mask pixel, a square), the model accepts what it gives anywhere that near.
constexpr double kUVTolerance = 1.0 / 4096;

std::vector<Colour> ModelCandidates(double u, double v, uint32_t* seen) {
    std::vector<Colour> candidates = {ModelAt(u, v, seen)};
    uint32_t ignored = 0;
    for (double du : {-kUVTolerance, kUVTolerance})
        for (double dv : {-kUVTolerance, kUVTolerance})
            candidates.push_back(ModelAt(std::fmod(u + du + 2, 2), v + dv, &ignored));
    return candidates;
}

// ---- The view -------------------------------------------------------------------------

// A ray per pixel from x = 3 towards -x, +z up and -y to the right: where it meets the
// unit sphere, in 16.16 as the shading gets it. False for a miss.
bool SphereHit(int32_t column, int32_t row, FixedVector3* point) {
    const double y = 1 - (column + 0.5) / (kView / 2);
    const double z = 1 - (row + 0.5) / (kView / 2);
    // |(3 - t, y, z)| = 1 nearest the origin of the ray.
    const double across = 1 - y * y - z * z;
    if (across <= 0) return false;
    const double t = 3 - std::sqrt(across);
    point->Set(Fixed(3 - t), Fixed(y), Fixed(z));
    return true;
}

using Picture = std::vector<uint8_t>;  // RGB rows, top first

Picture ShadeView(TShadingDomain& domain) {
    Picture picture(static_cast<size_t>(kView) * kView * 3);
    ShadingFlags flags;
    flags.constant = 1;
    domain.GetShadingFlags(&flags);
    for (int32_t row = 0; row < kView; ++row)
        for (int32_t column = 0; column < kView; ++column) {
            uint8_t* rgb = &picture[(static_cast<size_t>(row) * kView + column) * 3];
            ShadingPoint point;
            if (!SphereHit(column, row, &point.hit.position)) {
                std::copy(kBackground, kBackground + 3, rgb);
                continue;
            }
            point.hit.normal = point.hit.position;
            domain.Shade(&point.request, nullptr, &flags);
            uint16_t r = 0, g = 0, b = 0;
            point.channels.color.GetRGB16(&r, &g, &b);
            rgb[0] = static_cast<uint8_t>(r >> 8);
            rgb[1] = static_cast<uint8_t>(g >> 8);
            rgb[2] = static_cast<uint8_t>(b >> 8);
        }
    return picture;
}

bool WritePng(const fs::path& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kView;
    image.height = kView;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.data(), 0, nullptr) != 0;
}

std::optional<Picture> ReadPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Picture picture(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, picture.data(), 0, nullptr) != 0;
    if (!read || image.width != kView || image.height != kView) return std::nullopt;
    return picture;
}

std::string Win32Path(const fs::path& path) {
    std::string win32;
    PosixToWin32Path(path.c_str(), win32);
    return win32;
}

std::string TextOf(RMemoryStream& stream) {
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

RString255 SceneFileName() {
    RString255 name;
    name.AssignNulTerminated("C:\\scenes\\sphere.scn");
    return name;
}

// The placement and the map rectangle both on the rectangle: the map rectangle follows a
// new placement at its scale to the old one, so the placement first goes where the map
// rectangle is.
void PlaceWithMap(TShadingShape& shape, const ShadingUVRect& r) {
    const ShadingUVRect map = shape.GetMapRect();
    shape.SetBox(map.top, map.left, map.bottom, map.right, true);
    shape.SetBox(r.top, r.left, r.bottom, r.right, false);
}

// The shader family with the checker found in the program's Extensions folder, the
// default shaders loaded, the scene's maps started, and the BMP format plug-in in a
// plug-ins folder of the test's own.
class ShadingEndToEndTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        InstallExtension("CheckerShader.so");
        StartShading(false);
        StartSceneMaps();
        LoadDefaultShaders();
        // Each process its own: the suite also runs whole beside the single tests.
        folder_ = fs::path(testing::TempDir()) /
                  ("shading-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Plug-ins");
        fs::copy_file(fs::path(VELMORA_PLUGINS_DIR) / "BmpFormat.so",
                      folder_ / "Plug-ins" / "BmpFormat.so");
    }
    void TearDown() override {
        DisposePlugInRecords(plugIns_);
        StopSceneMaps();
        fs::remove_all(folder_);
        ComplexTest::TearDown();
    }

    // The picture written as a 24-bit bitmap file and read back through the plug-in.
    TImageMap* ReadPicture() {
        const fs::path file = folder_ / "picture.bmp";
        const std::vector<uint8_t> bytes =
            image_document_test::BitmapBytes(kPictureWidth, kPictureHeight, PicturePixel);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ScanPlugInFolder(plugIns_, Win32Path(folder_ / "Plug-ins").c_str(), kFormatPlugIn);
        EXPECT_EQ(plugIns_.Count(), 1);
        if (plugIns_.Count() != 1) return nullptr;
        auto map = std::make_unique<TImageMap>();
        OpenWithFormatPlugIn(*static_cast<PlugInRecord*>(plugIns_.At(1)), *map, nullptr,
                             Win32Path(file).c_str(), {});
        EXPECT_EQ(map->GetWidth(), kPictureWidth);
        EXPECT_EQ(map->GetHeight(), kPictureHeight);
        return map.release();
    }

    static void SetSphereBox(TShadingDomain& domain) {
        const FixedBBox3 box = {{-kFixedOne, -kFixedOne, -kFixedOne},
                                {kFixedOne, kFixedOne, kFixedOne}};
        domain.GetMapping().SetMappingBox(&box);
    }

    // What a master's domain holds after an extension laid its shapes on it.
    void BuildDomain(TShadingDomain& domain) {
        domain.GetMapping().SetMapping(TShadingDomainMapping::kSpherical,
                                       TShadingDomainMapping::kAxisZ);
        SetSphereBox(domain);
        domain.SetDefaultPrimer();
        ASSERT_NE(domain.GetPrimerShader(), nullptr);

        auto picture = Make<TShMap>(TShMap::kElementType);
        ASSERT_NE(picture, nullptr);
        picture->SetMap(ReadPicture());
        ASSERT_NE(picture->GetMap(), nullptr);
        picture->SetTransparentWhite(true);
        AddShape(domain, std::make_unique<TRectShape>(), kPicturePlace, picture.get(), 1);

        auto* mask = new TExpandableImage;
        mask->Allocate(kMaskWidth, kMaskHeight, 8);
        for (int32_t row = 0; row < kMaskHeight; ++row)
            for (int32_t column = 0; column < kMaskWidth; ++column) {
                ASSERT_TRUE(mask->MoveCursor(column, row));
                mask->WritePixel8(MaskPixel(column, row));
            }
        auto region = std::make_unique<TRegionShape>();
        region->SetMask(mask);
        auto paint = Make<TShPlainColor>(TShPlainColor::kElementType);
        paint->SetColorValue(kPaint);
        AddShape(domain, std::move(region), kMaskPlace, paint.get(), kRegionOpacity);

        std::unique_ptr<TShElement> checker(NewElement(kChecker));
        ASSERT_NE(dynamic_cast<TShExternal*>(checker.get()), nullptr);
        const FixedNumber squares = Fixed(kSquaresPerUnit);
        checker->SetParamByTag(FourCharCode("scal"), &squares);
        checker->SetParamByTag(FourCharCode("col1"), &kFirstSquare);
        checker->SetParamByTag(FourCharCode("col2"), &kSecondSquare);
        AddShape(domain, std::make_unique<TOvalShape>(), kOvalPlace, checker.get(), kOvalOpacity);
    }

    // A new top layer; the shape takes a copy of the shader.
    static void AddShape(TShadingDomain& domain, std::unique_ptr<TShadingShape> shape,
                         const ShadingUVRect& place, TShElement* shader, double opacity) {
        PlaceWithMap(*shape, place);
        shape->SetShader(shader);
        shape->SetOpacity(Fixed(opacity));
        domain.AddShadingShape(shape.release());
    }

    // The domain after the texture table of its file, as a scene file holds them.
    static std::string WrittenWithTable(TShadingDomain& domain) {
        TFileRefTable& table = GetFileRefTable();
        RMemoryStream body;
        table.BeginWrite(body, SceneFileName());
        domain.WriteTo(body);
        RMemoryStream tableStream;
        TFileRefTable::ShareContext(body, tableStream);
        table.WriteTable(tableStream);
        table.EndWrite(body, false);
        return TextOf(tableStream) + TextOf(body);
    }

    static void ReadWithTable(const std::string& text, TShadingDomain& domain) {
        RMemoryStream stream(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()),
                             RStream::kReadable);
        TFileRefTable& table = GetFileRefTable();
        table.BeginRead(stream, SceneFileName());
        const std::optional<CaughtFailure> failure = CatchFailure([&] {
            char token[TaggedText::kTokenBufferSize];
            TaggedText::ReadToken(stream, token, false);
            table.ReadTable(stream);
            domain.ReadAfterToken(stream);
        });
        table.EndRead(stream, false);
        EXPECT_FALSE(failure) << failure->code;
    }

    fs::path folder_;
    PointerList plugIns_;
};

TEST_F(ShadingEndToEndTest, TheShadedSphereMatchesTheModelOfItsLayers) {
    ASSERT_NE(registry_->FindComponent(kShaderFamily, kChecker), nullptr) << "discovered";
    TShadingDomain domain;
    BuildDomain(domain);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(domain.GetShapeCount(), 3);

    const fs::path file = folder_ / "sphere.png";
    ASSERT_TRUE(WritePng(file, ShadeView(domain)));
    const std::optional<Picture> picture = ReadPng(file);
    ASSERT_TRUE(picture);

    // Blending truncates 16.16 products, and a component can fall on either side of a
    // byte's edge: one unit of 255 either way is allowed.
    const auto matches = [](const uint8_t* rgb, const Colour& colour) {
        const double components[3] = {colour.r, colour.g, colour.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(rgb[i] - Byte(components[i])) > 1) return false;
        return true;
    };
    uint32_t seen = 0;
    int32_t mismatches = 0;
    for (int32_t row = 0; row < kView; ++row)
        for (int32_t column = 0; column < kView; ++column) {
            const uint8_t* rgb = &(*picture)[(static_cast<size_t>(row) * kView + column) * 3];
            FixedVector3 point;
            if (!SphereHit(column, row, &point)) {
                EXPECT_TRUE(std::equal(rgb, rgb + 3, kBackground)) << column << ", " << row;
                continue;
            }
            double u = 0, v = 0;
            SphereUV(Real(point.x), Real(point.y), Real(point.z), &u, &v);
            const std::vector<Colour> candidates = ModelCandidates(u, v, &seen);
            if (std::none_of(candidates.begin(), candidates.end(),
                             [&](const Colour& c) { return matches(rgb, c); }) &&
                ++mismatches <= 10) {
                const Colour& c = candidates.front();
                ADD_FAILURE() << "pixel " << column << ", " << row << " at (u, v) " << u << ", "
                              << v << ": " << int{rgb[0]} << " " << int{rgb[1]} << " "
                              << int{rgb[2]} << ", the model " << int{Byte(c.r)} << " "
                              << int{Byte(c.g)} << " " << int{Byte(c.b)};
            }
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(seen, kSeenAll) << "every case of the layout shows in the view";
}

TEST_F(ShadingEndToEndTest, TheDomainReadBackFromItsTextShadesTheSamePixels) {
    TShadingDomain domain;
    BuildDomain(domain);
    ASSERT_FALSE(HasFatalFailure());
    const std::string text = WrittenWithTable(domain);

    TShadingDomain again;
    ReadWithTable(text, again);
    // The mapping box is the object's bounds, which the object sets; files do not hold it.
    SetSphereBox(again);
    ASSERT_EQ(again.GetShapeCount(), 3) << text;
    EXPECT_NE(dynamic_cast<TShExternal*>(again.GetShape(1)->GetShader()), nullptr) << text;
    EXPECT_TRUE(ShadeView(again) == ShadeView(domain)) << text;
}

}  // namespace
