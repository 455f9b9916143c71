#pragma once
// Real picture files for the imaging tests: made here with libvips (or Qt for
// BMP), encoded for real, and read back the same way.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <vips/vips8>

#include "core/Telemetry.h"
#include "platform/Event.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/TempHome.h"

namespace Brightmere::Test {

using Rgb = std::array<int, 3>;

// A picture whose red grows from 0 at the left edge to 255 at the right and
// whose green grows likewise from top to bottom, so any pixel tells where in
// the source it came from.
vips::VImage Gradient(int width, int height);
vips::VImage Solid(int width, int height, Rgb colour);
// Four quarters: red top left, green top right, blue bottom left, white
// bottom right.
vips::VImage Quarters(int width, int height);

enum class Format { Jpeg, Png, Gif, Tiff, Bmp };
// Writes the picture; an orientation other than 0 is written as its tag.
void Write(const vips::VImage& image, const QString& path, Format format, int orientation = 0);
// Reads any picture the tests write (BMP included).
vips::VImage Read(const QString& path);
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// "JPEG", "PNG", "GIF", "TIFF", "BMP" or "?" from the file's first bytes.
std::string FormatOf(const QString& path);
// The orientation tag of a picture file, 0 when it has none.
int OrientationOf(const QString& path);
// The average colour of a rectangle.
Rgb Average(const vips::VImage& image, int left, int top, int width, int height);
Rgb Pixel(const vips::VImage& image, int x, int y);
bool Near(const Rgb& a, const Rgb& b, int tolerance);
// Peak signal-to-noise ratio of two pictures of one size, in dB.
double Psnr(const vips::VImage& a, const vips::VImage& b);
std::string ToString(const Rgb& c);

// A temporary home with the imaging library started and the failure reports
// collected: their event names as raised, and their records as the
// analytics client sends them to a loopback server.
class ImagingTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Folder() const { return folder_; }
    QString PathOf(const QString& name) const;

    // Names of the failure reports raised so far ("Exception_IHP001", …),
    // whoever raised them.
    std::vector<QString> Reports();
    // Properties of the reports sent, each with its "Code".
    std::vector<std::map<std::string, std::string>> SentReports();
    // Text properties of the usage events of that name sent, once `raised`
    // of them have arrived.
    std::vector<std::map<std::string, std::string>> SentEvents(const std::string& name, std::size_t raised);

private:
    std::vector<nlohmann::json> SentLogs(const std::function<bool(const std::vector<nlohmann::json>&)>& arrived);
    QString folder_;
    std::mutex mutex_;
    std::vector<QString> reports_;
    HttpFixtureServer server_;
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::TelemetryEventArgs&>::Subscription
        subscription_;
};

} // namespace Brightmere::Test
