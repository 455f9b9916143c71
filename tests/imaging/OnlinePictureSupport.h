/*
 * Routes both picture hosts to one in-process server through BRIGHTMERE_HOST_MAP and replaces the
 * clock and the delays, so a test decides what the network answers and what day it is. A test
 * scripts answers with Archive, runs the code it checks, then looks at the recorded requests, the
 * files in a source's folder and the reports. The scripted answers are shared between the test and
 * the server's handler, and both reach them under the same mutex. SetUp installs process-wide
 * replacements that TearDown takes away again, so an override of either has to call this one.
 */
#pragma once
// Online pictures against a loopback server standing for the archive and
// the Spotlight content network, in a temporary home with real settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

class OnlinePictureTest : public PictureFilesTest {
protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        bus_.emplace(); // no network service on it: the gate stays open
        Quorvel::BrightmereApp::Platform::Delay::Set(std::make_shared<Quorvel::BrightmereApp::Platform::FakeDelay>());
        // A day after the archive picture of the recorded answer.
        clock_ = std::make_shared<Quorvel::BrightmereApp::Platform::ManualClock>(
            QDateTime(QDate(2024, 3, 16), QTime(8, 0), Qt::UTC));
        Quorvel::BrightmereApp::Platform::Clock::Set(clock_);
        // QString::arg fills every occurrence of the marker, so this single BaseUrl lands in both
        // entries and the two hosts share one server.
        qputenv("BRIGHTMERE_HOST_MAP",
                QStringLiteral("https://www.bing.com=%1;https://img-prod-cms-rt-microsoft-com.akamaized.net=%1")
                    .arg(server_.BaseUrl())
                    .toUtf8());
        // The archive's picture handler answers by the picture's name.
        server_.RouteHandler("GET", "/th", [this](const RecordedRequest& request) {
            const QString id = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("id"));
            std::lock_guard lock(mutex_);
            // A name nobody scripted gets a 404. A scripted answer is copied out while the lock is
            // held, so the test may replace it at once.
            const auto it = archive_.find(id);
            return it == archive_.end() ? FixtureResponse::Status(404) : it->second;
        });
        for (const char* name : {"Bing", "WinSpotlight"})
            QDir().mkpath(QDir(Quorvel::BrightmereApp::Platform::Paths::LocalFolder()).filePath(QLatin1String(name)));
        for (auto* source : {static_cast<Quorvel::BrightmereApp::Data::Containers::IOnlineSourceSettingsContainer*>(
                                 Quorvel::BrightmereApp::Data::Settings::BingSettingsContainer()),
                             static_cast<Quorvel::BrightmereApp::Data::Containers::IOnlineSourceSettingsContainer*>(
                                 Quorvel::BrightmereApp::Data::Settings::WinSpotlightSettingsContainer())}) {
            source->SetIsThrowAlertWhenNewImageAvailableEnabled(false);
            source->SetIsAppTileUseDailyImage(false);
        }
    }
    void TearDown() override {
        qunsetenv("BRIGHTMERE_HOST_MAP");
        Quorvel::BrightmereApp::Platform::Clock::Set(nullptr);
        Quorvel::BrightmereApp::Platform::Delay::Set(nullptr);
        bus_.reset();
        PictureFilesTest::TearDown();
    }

    static QString Folder(const char* name) {
        return QDir(Quorvel::BrightmereApp::Platform::Paths::LocalFolder()).filePath(QLatin1String(name));
    }
    // Hidden and system files are listed too, so a stray dotfile shows up in a comparison. Sorting
    // by name keeps the list comparable with a fixed one.
    static QStringList FilesIn(const char* name) {
        return QDir(Folder(name)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A real JPEG of that size, as bytes.
    QByteArray Jpeg(int width, int height, Rgb colour = {30, 120, 200}) {
        // The name holds only the size: Jpeg(1920, 1080) goes through made-1920x1080.jpg whatever
        // the colour. Keep the returned bytes, not the path.
        const QString path = PathOf(QStringLiteral("made-%1x%2.jpg").arg(width).arg(height));
        Write(Solid(width, height, colour), path, Format::Jpeg);
        return ReadBytes(path);
    }
    // What the archive answers for a picture name ("Name_EN-US123_UHD.jpg").
    void Archive(const QString& id, FixtureResponse response) {
        std::lock_guard lock(mutex_);
        // Replaces an earlier answer for the same name, so a test can change the archive between
        // two requests.
        archive_[id] = std::move(response);
    }
    std::vector<QString> ArchiveRequests() const {
        std::vector<QString> ids;
        for (const auto& request : server_.RequestsTo("/th"))
            ids.push_back(QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("id")));
        return ids;
    }
    static int Count(const std::vector<QString>& reports, const char* name) {
        return int(std::count(reports.begin(), reports.end(), QLatin1String(name)));
    }

    // Optional, so that the bus starts after the base SetUp and stops before the base TearDown.
    std::optional<PrivateBus> bus_;
    std::shared_ptr<Quorvel::BrightmereApp::Platform::ManualClock> clock_;
    HttpFixtureServer server_;
    std::mutex mutex_;
    std::map<QString, FixtureResponse> archive_;
};

} // namespace Brightmere::Test
