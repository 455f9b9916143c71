#include <QFile>
#include <QLoggingCategory>
#include <QtGlobal>
#include <QProcessEnvironment>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vips/vips8>

#include "imaging/helpers/ImagingCodec.h"
#include "platform/System/ImagingEnvironment.h"

using namespace Quorvel::BrightmereApp;

namespace {

QStringList Environment() {
    QStringList all = QProcessEnvironment::systemEnvironment().toStringList();
    all.sort();
    return all;
}

// Starts the imaging library on a thread of its own, as the pool does,
// while another thread keeps reading the environment; returns what went wrong.
std::vector<std::string> StartBesideAReader() {
    std::vector<std::string> faults;
    if (!Platform::System::ImagingModulesKeptOut())
        faults.emplace_back("the program's start did not keep the modules out");
    const QStringList before = Environment();
    const char* names[] = {"VIPSHOME", "PATH", "HOME"};
    std::vector<QByteArray> values;
    for (const char* name : names) values.push_back(qgetenv(name));

    std::atomic<bool> stop = false;
    std::atomic<int> passes = 0; // whole readings of the environment
    std::string seen;            // the reader's first surprise, read after it ends
    std::thread reader([&] {
        for (unsigned round = 0; !stop; ++round) {
            for (size_t i = 0; i < std::size(names) && seen.empty(); ++i)
                if (qgetenv(names[i]) != values[i])
                    seen = std::string(names[i]) + " read as '" + qgetenv(names[i]).toStdString() + "'";
            if (round % 64 != 0) continue; // the few names often, the whole of it now and then
            if (seen.empty() && Environment() != before) seen = "the environment read differently";
            ++passes;
        }
    });
    while (passes == 0) std::this_thread::yield(); // the reader runs before the start
    std::string failure;
    std::thread starting([&] {
        try {
            Imaging::Helpers::EnsureImagingLibrary();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    starting.join();
    const int after = passes;
    while (passes < after + 2) std::this_thread::yield(); // a whole pass after the start
    stop = true;
    reader.join();

    if (!failure.empty()) faults.push_back("the library did not start: " + failure);
    if (!seen.empty()) faults.push_back("while it started, " + seen);
    if (Environment() != before) faults.emplace_back("the environment changed");

    // The loaders built in are there; those of the modules are not, nor are the modules mapped.
    const struct {
        const char* loader;
        bool present;
    } loaders[] = {{"jpegload", true}, {"pngload", true},   {"tiffload", true}, {"magickload", false},
                   {"pdfload", false}, {"heifload", false}, {"jxlload", false}, {"openslideload", false}};
    for (const auto& l : loaders)
        if ((vips_type_find("VipsOperation", l.loader) != 0) != l.present)
            faults.push_back(std::string(l.loader) + (l.present ? " is missing" : " is loaded"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) faults.emplace_back("the process's mappings cannot be read");
    else if (maps.readAll().contains("/vips-modules-")) faults.emplace_back("a module of libvips is mapped");
    return faults;
}

} // namespace

// In a process of its own, where the library has not been started yet.
TEST(ImagingLibraryStartTest, StartingLeavesTheEnvironmentAsItWasAndTheModulesOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto faults = StartBesideAReader();
            for (const auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
            if (faults.empty()) std::fprintf(stderr, "started cleanly\n");
            std::fflush(stderr);
            std::_Exit(faults.empty() ? 0 : 1); // the process's other threads are left as they are
        },
        ::testing::ExitedWithCode(0), "started cleanly");
}

namespace {

// What a process that starts the library and decodes a cut JPEG, twice,
// writes: its bare standard error, and the lines of the imaging library's
// category, while it is on and once a logging rule has turned it off.
struct CutJpegOutput {
    std::string standardError;
    std::vector<std::string> linesWhenOn, linesWhenOff;
};

std::vector<std::string>* libraryLines = nullptr;

void KeepLibraryLines(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (libraryLines && context.category && std::string(context.category) == "brightmere.imaging.vips")
        libraryLines->push_back(text.toStdString());
}

void DecodeCut(const QByteArray& cut) {
    try {
        (void)Imaging::Helpers::EncodedPicture::FromBytes(cut).Decode().avg();
    } catch (const std::exception&) {
        // A cut picture fails; what it writes on the way is what counts here.
    }
}

CutJpegOutput DecodeACutJpegTwice() {
    CutJpegOutput output;
    qInstallMessageHandler(&KeepLibraryLines);
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    std::FILE* caught = std::tmpfile(); // gone once closed
    dup2(fileno(caught), STDERR_FILENO);

    Imaging::Helpers::EnsureImagingLibrary();
    const vips::VImage picture = vips::VImage::black(640, 480, vips::VImage::option()->set("bands", 3)) + 128;
    void* buffer = nullptr;
    size_t size = 0;
    picture.write_to_buffer(".jpg", &buffer, &size);
    const QByteArray cut(static_cast<const char*>(buffer), qsizetype(size / 2));
    g_free(buffer);
    libraryLines = &output.linesWhenOn;
    DecodeCut(cut);
    QLoggingCategory::setFilterRules(QStringLiteral("brightmere.imaging.vips=false"));
    libraryLines = &output.linesWhenOff;
    DecodeCut(cut);
    libraryLines = nullptr;

    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    std::rewind(caught);
    char chunk[512];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, caught)) > 0;) output.standardError.append(chunk, n);
    std::fclose(caught);
    qInstallMessageHandler(nullptr);
    return output;
}

} // namespace

// In a process of its own, so that the library is started there: its
// warnings are lines of the program's imaging log, which QT_LOGGING_RULES
// turns on and off, never bare lines on standard error.
TEST(ImagingLibraryStartTest, TheLibrarysWarningsGoToTheImagingLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const CutJpegOutput output = DecodeACutJpegTwice();
            std::vector<std::string> faults;
            if (!output.standardError.empty()) faults.push_back("bare on standard error: " + output.standardError);
            if (output.linesWhenOn.empty()) faults.emplace_back("no warning of the cut picture in the imaging log");
            for (const auto& line : output.linesWhenOff) faults.push_back("logged while turned off: " + line);
            for (const auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
            if (faults.empty()) std::fprintf(stderr, "routed\n");
            std::fflush(stderr);
            std::_Exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "routed");
}
