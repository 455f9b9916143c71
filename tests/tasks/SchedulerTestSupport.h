#pragma once
#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "data/Pictures/PictureLoader.h"
#include "data/Settings/BackgroundSettingsContainer.h"
#include "data/Settings/BingSettingsContainer.h"
#include "data/Settings/LockscreenSettingsContainer.h"
#include "data/Settings/WinSpotlightSettingsContainer.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/System/SystemInfo.h"
#include "tasks/schedulers/NativeSchedulerClock.h"
#include "tests/imaging/TestPictureKind.h"
#include "tests/support/AppDataHome.h"

namespace Brightmere::Test {

// A daily-archive picture of the tests: the test kind with the market and the
// format kept in its stored record, as the archive's own kind keeps them.
class ArchiveTestPicture final : public TestPictureKind, public Quorvel::BrightmereApp::Data::Pictures::IBingPicture {
public:
    using CompositeValue = Quorvel::BrightmereApp::Platform::CompositeValue;

    ArchiveTestPicture() : TestPictureKind(Type::Bing) {}
    explicit ArchiveTestPicture(const CompositeValue& data)
        : TestPictureKind(std::optional<CompositeValue>(data)), market(data.at(QStringLiteral("Market")).toString()) {
        if (data.contains(QStringLiteral("FormatKey")))
            format = Format_(data.at(QStringLiteral("FormatKey")).toString(),
                             data.at(QStringLiteral("FormatSize")).toSize());
    }

    QString market;
    QString Market() const override { return market; }
    bool IsExpiredAndNotAvailable() const override { return false; }
    CompositeValue Save() const override {
        auto data = TestPictureKind::Save();
        data.set(QStringLiteral("Market"), market);
        if (format) {
            data.set(QStringLiteral("FormatKey"), format->Key());
            data.set(QStringLiteral("FormatSize"), format->Size());
        }
        return data;
    }
    std::shared_ptr<IPicture> Clone() const override { return std::make_shared<ArchiveTestPicture>(*this); }
};

// `make` refuses a null argument with an ArgumentNullException naming it.
inline void ExpectNullRefused(const std::function<void()>& make, const char* paramName) {
    try {
        make();
        ADD_FAILURE() << paramName << " accepted as null";
    } catch (const Quorvel::BrightmereApp::Platform::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QLatin1String(paramName));
    }
}

// The uptime a test chooses.
class FixedUptime final : public Quorvel::BrightmereApp::Settings_HandlerNt::ISystemInfo {
public:
    explicit FixedUptime(std::uint64_t milliseconds = 0) : milliseconds(milliseconds) {}
    std::uint64_t GetSystemUptimeTickCount64() override { return milliseconds; }
    std::uint64_t milliseconds;
};

// Real settings containers over a store in a temporary home, the record
// factory the imaging start-up installs (here for the tests' picture kinds),
// and a hand-set process clock, which the schedulers' system clock and the
// pictures' expiry both read. "Now" starts at 06:58:30 (UTC+1).
class SchedulerTest : public AppDataHomeTest {
protected:
    using CompositeValue = Quorvel::BrightmereApp::Platform::CompositeValue;
    using IPicture = Quorvel::BrightmereApp::Data::Pictures::IPicture;
    using PictureLoader = Quorvel::BrightmereApp::Data::Pictures::PictureLoader;
    using PictureType = Quorvel::BrightmereApp::Data::Pictures::PictureType;

    void SetUp() override {
        AppDataHomeTest::SetUp();
        clock_ = std::make_shared<Quorvel::BrightmereApp::Platform::ManualClock>(At(6, 58, 30));
        Quorvel::BrightmereApp::Platform::Clock::Set(clock_);
        InstallTestPictureLoaders();
    }
    void TearDown() override {
        PictureLoader::LoadPictureAction = nullptr;
        PictureLoader::LoadTypedPictureAction = nullptr;
        Quorvel::BrightmereApp::Platform::Clock::Set(nullptr);
        AppDataHomeTest::TearDown();
    }

    // Stored pictures load as the tests' kinds.
    static void InstallTestPictureLoaders() {
        PictureLoader::LoadPictureAction = &LoadTestPicture;
        PictureLoader::LoadTypedPictureAction = [](const std::optional<CompositeValue>& data, PictureType type) {
            auto picture = LoadTestPicture(data);
            return picture && picture->PictureType() == type ? picture : nullptr;
        };
    }
    static std::shared_ptr<IPicture> LoadTestPicture(const std::optional<CompositeValue>& data) {
        if (!data) return nullptr;
        if (data->contains(QStringLiteral("Market"))) return std::make_shared<ArchiveTestPicture>(*data);
        return std::make_shared<TestPictureKind>(data);
    }

    // A time of the test's day, 10 March 2026, at UTC+1.
    static QDateTime At(int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, 3, 10), QTime(hour, minute, second), QTimeZone(3600));
    }
    QDateTime Now() const { return clock_->Now(); }
    // Now moved by a number of minutes (fractions included).
    QDateTime MinutesFromNow(double minutes) const { return Now().addMSecs(qint64(minutes * 60'000.0)); }
    void SetNow(const QDateTime& now) { clock_->Set(now); }

    // A picture of a kind valid from `start` to `end`.
    static void Fill(TestPictureKind& picture, const QDateTime& start, const QDateTime& end, bool hint) {
        picture.fileName = QStringLiteral("picture.jpg");
        picture.SetOptimalPictureSize(QSizeF(1920, 1080));
        picture.StartField() = start;
        picture.EndField() = end;
        picture.SetHasNotificationHint(hint);
    }

    Quorvel::BrightmereApp::Data::Containers::BackgroundSettingsContainer background;
    Quorvel::BrightmereApp::Data::Containers::LockscreenSettingsContainer lockscreen;
    Quorvel::BrightmereApp::Data::Containers::BingSettingsContainer bing;
    Quorvel::BrightmereApp::Data::Containers::WinSpotlightSettingsContainer spotlight;
    std::shared_ptr<Quorvel::BrightmereApp::Tasks::Schedulers::ISchedulerClock> schedulerClock =
        std::make_shared<Quorvel::BrightmereApp::Tasks::Schedulers::NativeSchedulerClock>();

private:
    std::shared_ptr<Quorvel::BrightmereApp::Platform::ManualClock> clock_;
};

} // namespace Brightmere::Test
