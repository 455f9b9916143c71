/*
 * Makes, writes, reads and measures the pictures of the imaging tests, and gathers the failure
 * reports that the tested code raises. Pictures are built as libvips images and written in the
 * format asked for, with BMP going through Qt in both directions. Formats are told from a file's
 * bytes and not from its suffix. The fixture points the analytics client at its own loopback
 * server and listens to telemetry events, so a report can be checked both as it was raised and as
 * it was sent. Sent records arrive with a delay, so their readers poll until enough are there.
 */
#include "tests/imaging/ImagingTestPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "imaging/helpers/ImagingCodec.h"
#include "platform/Analytics/AnalyticsClient.h"

namespace Brightmere::Test {

using namespace Quorvel::BrightmereApp;
using vips::VImage;

namespace {
// The arithmetic on images gives floats. The cast cuts them to 8 bits, dropping fractions, and the
// copy marks the three bands as sRGB so that the writers take them for colours.
VImage AsSrgb(const VImage& image) {
    return image.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
} // namespace

// xyz() gives each pixel its own coordinates, x in band 0 and y in band 1. At width 400, column
// 200 gets 200 * 255 / 399 = 127.8, stored as 127. The max() keeps a picture one pixel wide or
// high from dividing by zero. Blue is 128 throughout.
VImage Gradient(int width, int height) {
    const VImage xy = VImage::xyz(width, height);
    const VImage r = xy.extract_band(0) * (255.0 / std::max(1, width - 1));
    const VImage g = xy.extract_band(1) * (255.0 / std::max(1, height - 1));
    return AsSrgb(r.bandjoin(g).bandjoin(VImage::black(width, height) + 128));
}

double Psnr(const VImage& a, const VImage& b) {
    const VImage d = a.cast(VIPS_FORMAT_FLOAT) - b.cast(VIPS_FORMAT_FLOAT);
    const double mse = (d * d).avg();
    // Equal pictures have no error and would give infinity, so 99 stands for them. A difference of
    // one level in every sample gives a mean of 1 and thus about 48.1 dB.
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

VImage Solid(int width, int height, Rgb colour) {
    const VImage black = VImage::black(width, height);
    return AsSrgb((black + colour[0]).bandjoin(black + colour[1]).bandjoin(black + colour[2]));
}

VImage Quarters(int width, int height) {
    // The right and lower parts take what the halving leaves: a width of 5 is split into 2 and 3,
    // so the joined picture has exactly the size asked for.
    const int hw = width / 2, hh = height / 2;
    const VImage top = Solid(hw, hh, {255, 0, 0}).join(Solid(width - hw, hh, {0, 255, 0}), VIPS_DIRECTION_HORIZONTAL);
    const VImage bottom = Solid(hw, height - hh, {0, 0, 255})
                              .join(Solid(width - hw, height - hh, {255, 255, 255}), VIPS_DIRECTION_HORIZONTAL);
    return top.join(bottom, VIPS_DIRECTION_VERTICAL);
}

void Write(const VImage& source, const QString& path, Format format, int orientation) {
    // The tag is set on a copy, so the caller's image keeps its own metadata.
    VImage image = source.copy();
    if (orientation != 0) image.set(VIPS_META_ORIENTATION, orientation);
    const QByteArray file = QFile::encodeName(path);
    switch (format) {
    case Format::Jpeg: image.jpegsave(file.constData(), VImage::option()->set("Q", 95)); break;
    case Format::Png: image.pngsave(file.constData()); break;
    case Format::Gif: image.gifsave(file.constData()); break;
    case Format::Tiff: image.tiffsave(file.constData()); break;
    case Format::Bmp: {
        // Four bands are kept with their alpha; otherwise the first three are taken, so the
        // picture needs at least three.
        const VImage rgb = image.bands() == 4 ? image : image.extract_band(0, VImage::option()->set("n", 3));
        size_t size = 0;
        void* pixels = rgb.write_to_memory(&size);
        // The rows from libvips are packed, while QImage by default expects them padded to 4
        // bytes, so the row length is given: 15 bytes for 5 RGB pixels, not 16. The view only
        // borrows the memory.
        const QImage view(static_cast<const uchar*>(pixels), rgb.width(), rgb.height(), rgb.width() * rgb.bands(),
                          rgb.bands() == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        const bool ok = view.copy().save(path, "BMP");
        // Freed before the throw, so a failed save doesn't leak the pixels.
        g_free(pixels);
        if (!ok) throw std::runtime_error("BMP not written");
        break;
    }
    }
}

VImage Read(const QString& path) {
    if (FormatOf(path) == "BMP") {
        QImage image(path);
        image = image.convertToFormat(QImage::Format_RGB888);
        // QImage pads its rows and libvips wants them packed, so they are copied one by one: at a
        // width of 61 that is 183 bytes out of each 184.
        std::vector<unsigned char> packed(size_t(image.width()) * image.height() * 3);
        const size_t row = size_t(image.width()) * 3;
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(packed.data() + size_t(y) * row, image.constScanLine(y), row);
        // The pixels are copied because "packed" ends with this block; the VImage below takes over
        // the reference to the new image.
        VipsImage* raw = vips_image_new_from_memory_copy(packed.data(), packed.size(), image.width(), image.height(), 3,
                                                         VIPS_FORMAT_UCHAR);
        return AsSrgb(VImage(raw));
    }
    // libvips decodes only on demand. copy_memory() does it now, so the picture stays valid when a
    // test later overwrites or removes the file.
    return VImage::new_from_file(QFile::encodeName(path).constData()).copy_memory();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that can't be opened reads as empty, so FormatOf() answers "?" for it.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("not written");
}

std::string FormatOf(const QString& path) {
    const QByteArray head = ReadBytes(path).left(16);
    if (head.startsWith("\xFF\xD8\xFF")) return "JPEG";
    if (head.startsWith("\x89PNG")) return "PNG";
    if (head.startsWith("GIF8")) return "GIF";
    // TIFF has one mark for each byte order. In the big-endian one a zero byte follows the two
    // letters, and a C string would end there.
    if (head.startsWith("II*") || head.startsWith("MM")) return "TIFF";
    if (head.startsWith("BM")) return "BMP";
    return "?";
}

int OrientationOf(const QString& path) {
    const VImage image = VImage::new_from_file(QFile::encodeName(path).constData());
    // Asking for a tag that isn't there would throw, hence the check first.
    return image.get_typeof(VIPS_META_ORIENTATION) ? image.get_int(VIPS_META_ORIENTATION) : 0;
}

Rgb Average(const VImage& image, int left, int top, int width, int height) {
    // The rectangle must lie within the picture, or libvips throws.
    const VImage area = image.extract_area(left, top, width, height);
    Rgb out{};
    for (int band = 0; band < 3; ++band) out[size_t(band)] = int(std::lround(area.extract_band(band).avg()));
    return out;
}

Rgb Pixel(const VImage& image, int x, int y) {
    const std::vector<double> p = image.getpoint(x, y);
    // A picture of one band gives its grey value for all three colours.
    return {int(std::lround(p[0])), int(std::lround(p.size() > 1 ? p[1] : p[0])),
            int(std::lround(p.size() > 2 ? p[2] : p[0]))};
}

// Compared channel by channel, the tolerance included: 200 and 202 are near at 2, 203 is not.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

std::string ToString(const Rgb& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

// The order matters. The home comes first because the folder is made in it, and the route and
// endpoint are set before telemetry starts so that its records go to the loopback server. Events
// raised before the subscription at the end aren't collected.
void ImagingTest::SetUp() {
    TempHomeTest::SetUp();
    Imaging::Helpers::EnsureImagingLibrary();
    folder_ = Home().MakeDir(QStringLiteral("pictures"));
    server_.Route("POST", "/logs", FixtureResponse::Json("{}", 200));
    Platform::Analytics::AnalyticsClient::SetIngestionEndpoint(server_.BaseUrl());
    Core::Telemetry::SetPrivacyMode(Core::Enums::PrivacyMode::Full);
    Core::Telemetry::Initialize(Core::Enums::TelemetrySource::Application, QStringLiteral("imaging_tests"));
    subscription_ = Core::Telemetry::CustomEventLogged().Subscribe([this](const Core::TelemetryEventArgs& e) {
        if (!e.Name.startsWith(QLatin1String("Exception_"))) return; // usage events
        std::lock_guard lock(mutex_);
        reports_.push_back(e.Name);
    });
}

void ImagingTest::TearDown() {
    // The handler uses this fixture's list and mutex, so it is dropped before anything else is
    // taken down.
    subscription_.Reset();
    TempHomeTest::TearDown();
}

QString ImagingTest::PathOf(const QString& name) const { return QDir(folder_).filePath(name); }

std::vector<QString> ImagingTest::Reports() {
    // A copy is returned under the lock, so callers can walk it while further reports come in.
    std::lock_guard lock(mutex_);
    return reports_;
}

std::vector<nlohmann::json>
ImagingTest::SentLogs(const std::function<bool(const std::vector<nlohmann::json>&)>& arrived) {
    // Records reach the server through the analytics worker: flush until the
    // expected ones have arrived (or a few seconds have passed).
    std::vector<nlohmann::json> logs;
    // 100 rounds with a pause of 50 ms make about 5 seconds at most. After that the logs found so
    // far are returned, so a missing record shows up in the caller's checks and not as a hang.
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::processEvents();
        Core::Telemetry::Flush();
        // Each round reads the requests from the start again, so without this the earlier logs
        // would be counted twice.
        logs.clear();
        for (const auto& request : server_.RequestsTo("/logs")) {
            const auto body = nlohmann::json::parse(request.body.toStdString());
            for (const auto& log : body["logs"]) logs.push_back(log);
        }
        if (arrived(logs)) break;
        QThread::msleep(50);
    }
    return logs;
}

namespace {
std::map<std::string, std::string> TextProperties(const nlohmann::json& log) {
    std::map<std::string, std::string> properties;
    // Kept in a variable because items() only refers to its object; a temporary would be gone
    // before the loop ran. A log without properties gives an empty map.
    const nlohmann::json sent = log.value("properties", nlohmann::json::object());
    for (const auto& [key, value] : sent.items())
        if (value.is_string()) properties[key] = value.get<std::string>();
    return properties;
}
bool IsEvent(const nlohmann::json& log) { return log.value("type", std::string()) == "event"; }
} // namespace

std::vector<std::map<std::string, std::string>> ImagingTest::SentReports() {
    const auto logs = SentLogs([this](const std::vector<nlohmann::json>& sent) {
        // Waits for at least as many records that aren't events as there are reports. Reports() is
        // asked anew each round, so reports raised meanwhile are waited for as well.
        return std::size_t(std::count_if(sent.begin(), sent.end(), [](const auto& log) { return !IsEvent(log); })) >=
               Reports().size();
    });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& log : logs) {
        if (IsEvent(log)) continue;
        auto properties = TextProperties(log);
        // The message sits outside the properties, so it is added under a key of its own.
        if (log.contains("exception")) properties["exception.message"] = log["exception"].value("message", "");
        out.push_back(std::move(properties));
    }
    return out;
}

std::vector<std::map<std::string, std::string>> ImagingTest::SentEvents(const std::string& name, std::size_t raised) {
    const auto named = [&name](const nlohmann::json& log) { return IsEvent(log) && log.value("name", "") == name; };
    const auto logs = SentLogs([&](const std::vector<nlohmann::json>& sent) {
        // With "raised" at 0 the first round is enough. More events than that may come back, so
        // callers have to check the count themselves.
        return std::size_t(std::count_if(sent.begin(), sent.end(), named)) >= raised;
    });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& log : logs)
        if (named(log)) out.push_back(TextProperties(log));
    return out;
}

} // namespace Brightmere::Test
