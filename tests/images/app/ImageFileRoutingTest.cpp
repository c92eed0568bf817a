/*
 * Checks which document the application makes for a requested kind, file name and file type, which
 * types it offers in file dialogs, and how a quit deals with documents still at work. Maker
 * functions set before start-up hand back test documents that note how they were made, so a
 * routing decision can be read as a string. The quit tests script the alert's answer, run the
 * queued turns by hand and then count the cancel requests. The last one adds a cooperative thread
 * that stops only some turns after it is asked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/threads/CoThreads.h"
#include "framework/documents/RDocument.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieWriter.h"
#include "images/plugins/PlugInRecord.h"
#include "tests/images/app/ImageApplicationTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using image_app_test::ImageApplicationTest;

// The movie and the writer below share this code, so one type finds both the kind to read and the
// writer to save with.
constexpr uint32_t kMovieType = FourCharCode("TMOV");
// The quit asks documents that answer with this signature. A document left with the default
// signature is passed over even when it is busy.
constexpr uint32_t kBusySignature = FourCharCode("IMDC");

// A movie kind of files ".tmv" and ".tmw".
class TestMovie final : public TMovieReference {
public:
    // Two extensions are needed by the tests: "x.tmw" is found only through the second, and the
    // type list for kind 21 counts both. The three letters are filled up to a four-byte code with
    // a zero.
    TestMovie() {
        fileType_.SetName("Test movie");
        fileType_.SetTypeCode(kMovieType);
        fileType_.AddExtension(FourCharCode("TMV\0"));
        fileType_.AddExtension(FourCharCode("TMW\0"));
    }
    TMovieReference* NewOfSameKind() override { return new TestMovie; }
    int32_t GetSaveProgressTotal() override { return 1; }
    void ReadFrame(TTiledImage&, int32_t, bool) override {}
    void DrawFrame(RView&, int32_t) override {}
};

class TestWriter final : public TMovieWriter {
public:
    TestWriter() {
        fileType_.SetName("Test movie");
        fileType_.SetTypeCode(kMovieType);
        fileType_.AddExtension(FourCharCode("TMV\0"));
        fileType_.AddExtension(FourCharCode("TMW\0"));
    }
    TMovieWriter* Clone() override { return new TestWriter; }
    void WriteFrame(TTiledImage&, int32_t) override {}
    TDataBlock* GetOptions() override { return nullptr; }
    void SetOptions(const TDataBlock&) override {}
};

// What a document was made of; busy ones answer the quit's question.
class TestDocument final : public RDocument, public TBusyDocument {
public:
    // Answers from a field, so that one class can pass for an image document, a movie or some
    // other document.
    uint32_t GetClassSignature() override { return signature; }
    bool IsBusy() override { return busy; }
    // Only counts the request. The document stays busy until a test or the movie thread clears the
    // flag.
    void RequestCancel() override { ++cancels; }

    std::string made;
    uint32_t signature = kClassSignature;
    bool busy = false;
    int32_t cancels = 0;
};

// A maker may be called without a format, as for kinds 6000 and 11 with an unknown extension; the
// name is then "none".
std::string NameOf(const PlugInRecord* format) {
    return format != nullptr ? format->GetName().GetBuffer() : "none";
}

class ImageFileRouting : public ImageApplicationTest {
protected:
    // The makers have to be set before StartApplication, because the start-up fills the movie
    // kinds and writers from them. SetUp has cleared them, so without makers both lists stay
    // empty.
    TImageApplication& Start(bool withMakers = true) {
        InstallBuiltIn("BmpFormat.so");
        InstallBuiltIn("PngFormat.so");
        if (withMakers) {
            ImageLayerMakers& makers = GetImageLayerMakers();
            makers.newImageDocument = [](RFileSpec*, PlugInRecord* format, bool batch) {
                auto* document = new TestDocument;
                document->made = "image " + NameOf(format) + (batch ? " batch" : "");
                return static_cast<RDocument*>(document);
            };
            makers.newMovieDocument = [](RFileSpec*, TMovieReference* movie) {
                auto* document = new TestDocument;
                // The name is copied out before the movie is deleted. The maker takes over the
                // movie it is given, so a document that wants to use it later would have to keep
                // it instead of deleting it here.
                document->made = "movie " + std::string(movie->GetFileType().GetName().GetBuffer());
                delete movie;
                return static_cast<RDocument*>(document);
            };
            makers.newAVIMovie = [] { return static_cast<TMovieReference*>(new TestMovie); };
            makers.newAVIMovieWriter = [] { return static_cast<TMovieWriter*>(new TestWriter); };
        }
        return StartApplication();
    }
    // The vector owns the specs through pointers, so those handed out earlier stay valid when it
    // grows. The test puts no such file on disk; the name is all there is to go by.
    RFileSpec* File(const std::string& name) {
        files_.push_back(std::make_unique<RWinFileSpec>());
        files_.back()->SetPath(Win(name).c_str(), false);
        return files_.back().get();
    }
    // The document made, or the failure code.
    std::string Route(TImageApplication& application, int32_t kind, const std::string& name,
                      uint32_t type) {
        // Starts as null so that three outcomes can be told apart: a raised code, a call that
        // returned without a document, and a document.
        RDocument* document = nullptr;
        const int16_t code =
            RaisedCode([&] { document = application.NewDocument(kind, File(name), type); });
        if (code != 0) return std::to_string(code);
        if (document == nullptr) return "nothing";
        EXPECT_EQ(application.GetLastCreatedDocument(), document);
        // The cast relies on the makers set in Start, which build TestDocuments only. The text is
        // copied because the document is deleted next.
        std::string made = static_cast<TestDocument*>(document)->made;
        delete document;
        return made;
    }
    std::vector<std::unique_ptr<RWinFileSpec>> files_;
};

TEST_F(ImageFileRouting, KindsAndTypesChooseTheDocument) {
    TImageApplication& application = Start();
    PlugInRecord* bitmaps = application.FindFormatByExtension(*File("x.bmp"));
    ASSERT_NE(bitmaps, nullptr);
    FileTypeRecord record;
    bitmaps->FillFileTypeRecord(record, true);
    // The type code is taken from the plug-in's own record, so the table below does not depend on
    // its value.
    const uint32_t bmp = record.GetTypeCode();
    // Two failures are told apart: this one for a kind the application does not handle, the next
    // for a request it does handle but finds no format or movie for.
    const std::string unknownKind = std::to_string(kFailGeneral);
    const std::string unknownMovie = std::to_string(TImageApplication::kUnknownKindFailure);
    // The type can outrank the kind: with 'movi' even kind 5 gives a movie, though with "****" it
    // is refused. 'movi' also leaves out the image formats, so "x.bmp" fails there. For the
    // unknown extension "x.zzz", "****" raises a failure, while 'imag' returns no document and
    // raises nothing.
    const struct {
        int32_t kind;
        const char* file;
        uint32_t type;
        std::string made;
    } cases[] = {
        {21, "x.bmp", FourCharCode("****"), "image BMP"},
        {22, "x.BmP", FourCharCode("imag"), "image BMP"},  // a document kind says nothing
        {23, "x.png", bmp, "image BMP"},                   // the type wins over the name
        {1600, "x.bmp", FourCharCode("****"), "image BMP batch"},
        {21, "x.png", FourCharCode("ZZZZ"), "image PNG"},  // an unknown type: by the name
        {21, "x.zzz", FourCharCode("ZZZZ"), unknownMovie},
        {21, "x.tmv", kMovieType, "movie Test movie"},
        {21, "x.zzz", FourCharCode("****"), unknownMovie},
        {21, "x.zzz", FourCharCode("imag"), "nothing"},
        {21, "x.tmw", FourCharCode("movi"), "movie Test movie"},
        {21, "x.bmp", FourCharCode("movi"), unknownMovie},
        {6000, "x.zzz", FourCharCode("****"), "image none"},
        {11, "x.zzz", FourCharCode("****"), "image none"},
        {5, "x.bmp", FourCharCode("****"), unknownKind},
        {5, "x.tmv", FourCharCode("movi"), "movie Test movie"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Route(application, c.kind, c.file, c.type), c.made)
            << c.kind << " " << c.file << " " << c.type;
}

TEST_F(ImageFileRouting, WithoutItsMakerAnImageRequestRaisesUnknownKind) {
    TImageApplication& application = Start(false);
    // The BMP format is installed and matches, so it is the missing image maker alone that raises
    // the failure. For the movie below there is not even a kind to match.
    EXPECT_EQ(Route(application, 21, "x.bmp", FourCharCode("****")),
              std::to_string(TImageApplication::kUnknownKindFailure));
    EXPECT_EQ(Route(application, 21, "x.tmv", FourCharCode("movi")),
              std::to_string(TImageApplication::kUnknownKindFailure));
    EXPECT_EQ(application.GetMovieKinds().Count(), 0);
    EXPECT_EQ(application.GetMovieWriters().Count(), 0);
    EXPECT_EQ(application.GetDefaultMovieWriter(), nullptr);
}

TEST_F(ImageFileRouting, FilesOpenAsImagesByTheirExtensionInAnyCase) {
    TImageApplication& application = Start();
    EXPECT_EQ(application.GetOpenKind(File("photo.bmp")), 21);
    EXPECT_EQ(application.GetOpenKind(File("PHOTO.PNG")), 21);
    EXPECT_EQ(application.GetOpenKind(File("notes.txt")), 20);
    // A bare "bmp" has no dot and therefore no extension. In "a.b.Png" below, only the part after
    // the last dot counts.
    EXPECT_EQ(application.GetOpenKind(File("bmp")), 20);
    EXPECT_EQ(NameOf(application.FindFormatByExtension(*File("a.b.Png"))), "PNG");
    // Finding a kind gives the application's own entry, the same pointer as in its list, and not a
    // copy.
    EXPECT_EQ(application.FindMovieKindForFile(*File("clip.tmw")),
              application.GetMovieKinds().First());
    EXPECT_EQ(application.FindMovieWriterByType(kMovieType), application.GetDefaultMovieWriter());
}

TEST_F(ImageFileRouting, FileTypesFollowTheKindAndTheLayout) {
    TImageApplication& application = Start();
    auto types = [&](int32_t kind) {
        PointerList list;
        application.GetFileTypes(kind, &list);
        std::vector<std::string> names;
        for (int32_t i = 1; i <= list.Count(); ++i) {
            auto* record = static_cast<FileTypeRecord*>(list.At(i));
            names.push_back(std::string(record->GetName().GetBuffer()) + "/" +
                            std::to_string(record->CountExtensions()));
        }
        // The records are made for the caller, who has to delete them; the names were copied into
        // strings before that.
        list.DisposeAll([](void* record) { delete static_cast<FileTypeRecord*>(record); });
        return names;
    };
    using Names = std::vector<std::string>;
    // Each entry is a type's name and its number of extensions. The movie shows both of its
    // extensions for kind 21 but only one for the other kinds.
    EXPECT_EQ(types(21), (Names{"BMP/1", "PNG/1", "Test movie/2"}));
    EXPECT_EQ(types(22), (Names{"BMP/1", "PNG/1"}));
    EXPECT_EQ(types(23), (Names{"Test movie/1"}));
    EXPECT_EQ(types(20), (Names{"BMP/1", "PNG/1", "Test movie/1"}));
    EXPECT_EQ(types(1600), (Names{"BMP/1", "PNG/1", "Test movie/1"}));
    GetUISettings().layoutBits = 1;
    EXPECT_EQ(types(20), types(1));  // the framework's own types
    const Names documents = types(2);
    ASSERT_GE(documents.size(), 2u);
    // Kind 2 gives one entry for each sort of document instead of one for each format. "Image/2"
    // joins the one extension of BMP with the one of PNG.
    EXPECT_EQ(documents[0], "Image/2");
    EXPECT_EQ(documents[1], "Movie/1");

    PointerList list;
    uint32_t chosen = 0;
    application.SetDefaultFileType(21, kMovieType);
    EXPECT_EQ(TImageApplication::GetLastOpenFileType(), kMovieType);
    // The remembered type is offered only if the list for the kind contains it, so the same
    // default is passed over here and chosen for kind 21 below.
    application.ChooseFileTypes(22, &list, &chosen);
    EXPECT_NE(chosen, kMovieType);  // kind 22 lists no movies
    list.DisposeAll([](void* record) { delete static_cast<FileTypeRecord*>(record); });
    application.ChooseFileTypes(21, &list, &chosen);
    EXPECT_EQ(chosen, kMovieType);
    list.DisposeAll([](void* record) { delete static_cast<FileTypeRecord*>(record); });
}

// A quit that finds documents at work first lets their queued work and threads run: its
// later turns are the queued commands without a number, run here as the loop would.
bool Quit(TImageApplication& application) {
    auto& queue = static_cast<image_app_test::TestImageApplication&>(application).queued;
    const bool handled = application.DoMenuCommand(36);
    // Stops at the first command that has a number, such as one that carries the quit further, and
    // leaves it in the queue for the test to see.
    while (!queue.empty() && queue.back()->GetNumber() == 0) {
        RCommandBase* again = queue.back();
        // Taken off before it runs, because Process may queue the next turn at the end of the same
        // vector, and a later pop_back would then remove that one.
        queue.pop_back();
        again->Process();
    }
    return handled;
}

TEST_F(ImageFileRouting, QuitAsksWhileDocumentsWorkAndAnswer2KeepsTheProgramRunning) {
    TImageApplication& application = Start();
    // The documents are not handed to the application by the test; constructing them is enough for
    // the quit to find them.
    auto* idle = new TestDocument;
    idle->signature = kBusySignature;
    auto* working = new TestDocument;
    working->signature = kBusySignature;
    working->busy = true;
    auto* other = new TestDocument;  // not an image document: never asked
    other->busy = true;

    auto& queue = static_cast<image_app_test::TestImageApplication&>(application).queued;
    for (RCommandBase* command : queue) delete command;  // the start-up's, not needed here
    // Without this the application's destructor would delete the same commands again. An empty
    // queue also lets the checks below see what the quit itself adds.
    queue.clear();
    answers_ = {2};
    EXPECT_TRUE(Quit(application));
    EXPECT_EQ(alerts_, (std::vector<int16_t>{6304}));
    EXPECT_EQ(working->cancels, 0);
    EXPECT_TRUE(queue.empty());

    // Any other answer asks every image document to stop, then the quit goes on.
    const size_t queuedBefore = queue.size();
    answers_ = {1};
    // The working document is still busy after being asked, yet the quit goes on. Idle image
    // documents are asked as well, so both counts become 1.
    EXPECT_TRUE(Quit(application));
    EXPECT_EQ(working->cancels, 1);
    EXPECT_EQ(idle->cancels, 1);
    EXPECT_EQ(other->cancels, 0);
    // Quit has already run the commands without a number, so what is left in the queue has one.
    EXPECT_GT(queue.size(), queuedBefore);

    // Nothing busy: no question.
    working->busy = false;
    alerts_.clear();
    Quit(application);
    EXPECT_TRUE(alerts_.empty());
    // The documents go while the application they belong to still exists; TearDown destroys it
    // later.
    delete idle;
    delete working;
    delete other;
}

// A movie operation that ends a few turns of the cooperative scheduler after it is asked
// to stop, and never before.
struct MovieWork {
    TestDocument* document;
    // Turns left after the cancel request. It must start above 0, since the work ends when
    // counting down reaches exactly 0.
    int32_t turns;
};

void RunMovieWork(int32_t, void* argument) {
    auto* work = static_cast<MovieWork*>(argument);
    while (work->document->busy) {
        // The cancel count is tested first, so turns stays untouched until somebody asks. Started
        // at 5, it then falls by one each turn, and the fifth clears the busy flag.
        if (work->document->cancels > 0 && --work->turns == 0) work->document->busy = false;
        // Threads here give way only when they yield. Without this call the loop would never let
        // the quit run and ask for the stop.
        YieldCoThreads(0);
    }
}

TEST_F(ImageFileRouting, AQuitThatGoesOnWaitsForMovieWorkToStop) {
    TImageApplication& application = Start();
    InitCoThreads();
    auto* movie = new TestDocument;
    movie->signature = FourCharCode("MOVD");
    movie->busy = true;
    // The thread keeps a pointer to this local, so it has to live until the threads are shut down.
    MovieWork work{movie, 5};
    CreateCoThread("movie", nullptr, 0, RunMovieWork, &work, nullptr, 0);
    auto& queue = static_cast<image_app_test::TestImageApplication&>(application).queued;
    for (RCommandBase* command : queue) delete command;  // the start-up's, not needed here
    queue.clear();
    answers_ = {1};
    EXPECT_TRUE(Quit(application));
    EXPECT_EQ(movie->cancels, 1);
    // The flag and the used-up turns show that the quit kept giving the thread its turns until the
    // work had ended, instead of merely asking and going on.
    EXPECT_FALSE(movie->busy);
    EXPECT_EQ(work.turns, 0);
    // Comes before the delete because the thread reads the document's busy flag once more after
    // its last yield.
    ShutdownCoThreads();
    delete movie;
}

}  // namespace
