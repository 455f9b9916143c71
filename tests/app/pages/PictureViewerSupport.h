#pragma once
// The picture viewer against a loopback archive whose every day index answers
// with a picture of its own, real providers that count their disposals, and
// a desktop that records what it was handed.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUrlQuery>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <QDir>
#include <mutex>

#include "OnlinePictureSupport.h"
#include "app/pages/picture/PictureViewModel.h"
#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "imaging/Startup.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

namespace BA = Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp;
using BA::Data::Enums::PersonalizationTarget;
using BA::Data::Pictures::IPicture;
using BA::Data::Pictures::IPictureProvider;
using BA::Data::Pictures::PictureProviderDirection;
using BA::Data::Pictures::PictureSourceOption;
using BA::Data::Pictures::PictureType;
using BA::ViewModels::PicturePreviewViewType;
using BA::ViewModels::PictureViewModel;


// A real provider that counts its disposals.
class CountingProvider final : public IPictureProvider {
public:
    explicit CountingProvider(std::shared_ptr<IPictureProvider> inner) : inner_(std::move(inner)) {}
    int disposals = 0;
    void Dispose() override {
        ++disposals;
        inner_->Dispose();
    }
    Data::Pictures::PictureType PictureType() const override { return inner_->PictureType(); }
    bool IsPreviousPictureAvailable() const override { return inner_->IsPreviousPictureAvailable(); }
    bool IsNextPictureAvailable() const override { return inner_->IsNextPictureAvailable(); }
    QCoro::Task<std::shared_ptr<IPicture>> GetCurrentPictureAsync() override { return inner_->GetCurrentPictureAsync(); }
    QCoro::Task<std::shared_ptr<IPicture>> GetCurrentPictureAsync(bool force) override {
        return inner_->GetCurrentPictureAsync(force);
    }
    QCoro::Task<std::shared_ptr<IPicture>> GetPictureAsync(PictureProviderDirection direction, bool force,
                                                           Core::Enums::NetworkConstraint constraint) override {
        return inner_->GetPictureAsync(direction, force, constraint);
    }
    QCoro::Task<> CleanCacheAsync(Data::Pictures::PictureType type) override { return inner_->CleanCacheAsync(type); }
    QCoro::Task<> UsePictureAsAsync(PersonalizationTarget target, Data::Pictures::PictureType type) override {
        return inner_->UsePictureAsAsync(target, type);
    }
    QCoro::Task<bool> CheckAvailabilityAsync() override { return inner_->CheckAvailabilityAsync(); }

private:
    std::shared_ptr<IPictureProvider> inner_;
};

// Records the task registrations instead of reaching the task host.
class RecordingViewModel : public PictureViewModel {
public:
    using PictureViewModel::PictureViewModel;
    // Counted also after the model went.
    std::shared_ptr<std::atomic<int>> registrations = std::make_shared<std::atomic<int>>(0);

protected:
    std::function<void()> SyncRegistration() const override {
        return [count = registrations] { ++*count; };
    }
};

// Each test's pictures have names of their own: nothing the process keeps of
// one test's pictures can stand in for the next one's.
inline int g_run = 0;
inline QString NameOf(int day) { return QStringLiteral("OHR.Day%1_EN-US%2%1").arg(day).arg(g_run); }

// One archive entry: day 0 is the newest (15 March), each further one a day older.
inline nlohmann::ordered_json Entry(int day) {
    const QDate date = QDate(2024, 3, 15).addDays(-day);
    nlohmann::ordered_json image;
    image["startdate"] = date.toString(QStringLiteral("yyyyMMdd")).toStdString();
    image["fullstartdate"] = (date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0700")).toStdString();
    image["enddate"] = date.addDays(1).toString(QStringLiteral("yyyyMMdd")).toStdString();
    image["url"] = ("/th?id=" + NameOf(day) + "_1920x1080.jpg&pid=hp").toStdString();
    image["urlbase"] = ("/th?id=" + NameOf(day)).toStdString();
    image["copyright"] = QStringLiteral("Day %1 (\u00a9 Someone)").arg(day).toStdString();
    image["copyrightlink"] = QStringLiteral("https://www.bing.com/search?q=day%1").arg(day).toStdString();
    image["title"] = QStringLiteral("Day %1").arg(day).toStdString();
    image["wp"] = true;
    image["hsh"] = "0123456789abcdef0123456789abcdef";
    return image;
}

class PictureViewerTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        ++g_run;
        Imaging::Startup::Initialize();
        // While the newest picture is the current one.
        clock_->Set(QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC));
        auto* bing = Data::Settings::BingSettingsContainer();
        bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
        bing->SetOptimalPictureSize(QSizeF(1920, 1080));
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        for (int day = 0; day < 9; ++day)
            Archive(NameOf(day) + QStringLiteral("_1920x1080.jpg"),
                    FixtureResponse::Bytes(Jpeg(1920, 1080, {std::uint8_t(20 * day), 90, 160}), "image/jpeg"));
        // The archive answers each day index with that day's entry.
        server_.RouteHandler("GET", "/HPImageArchive.aspx", [this](const RecordedRequest& request) {
            const int day = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("idx")).toInt();
            {
                std::unique_lock lock(holdMutex_);
                held_.notify_all();
                if (day == holdDay_) released_.wait(lock, [&] { return !holding_; });
            }
            nlohmann::ordered_json answer;
            answer["images"] = nlohmann::ordered_json::array({Entry(day)});
            answer["market"]["mkt"] = "en-US";
            return FixtureResponse::Json(QByteArray::fromStdString(answer.dump()));
        });
        Imaging::Pictures::PictureLoader::SetProviderFactory(
            [this](PictureType, std::optional<PersonalizationTarget>) -> std::shared_ptr<IPictureProvider> {
                auto counting =
                    std::make_shared<CountingProvider>(std::make_shared<Imaging::Providers::BingPictureProvider>());
                providers_.push_back(counting);
                return counting;
            });
        desktop_ = std::make_shared<RecordingWallpaperBackend>();
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop_);
    }
    void TearDown() override {
        Release();
        for (auto& vm : opened_) Platform::WaitFor(vm->Dispose());
        opened_.clear();
        // Work the models started runs out before the home goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WaitUntil([] { return false; }, 300);

        Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr);
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
        OnlinePictureTest::TearDown();
    }

    // The archive picture of that day, as a record of its own.
    static std::shared_ptr<IPicture> Day(int day) {
        auto picture = std::make_shared<Imaging::Pictures::BingPicture>(Entry(day), QSizeF(1920, 1080));
        picture->SetMarket(QStringLiteral("en-US"));
        return picture;
    }
    static int DayOf(const std::shared_ptr<IPicture>& picture) {
        if (!picture) return -1;
        const QString uri = picture->PictureUri().toString();
        const int at = uri.indexOf(QStringLiteral("OHR.Day"));
        return at < 0 ? -1 : uri.mid(at + 7, uri.indexOf(u'_', at) - at - 7).toInt();
    }
    // Opens a viewer model that the test keeps until its end; each one
    // disposed then, since a provider holds the source's lock while it lives.
    RecordingViewModel* Open(std::shared_ptr<IPicture> opening, PicturePreviewViewType type,
                             PersonalizationTarget target = PersonalizationTarget::None) {
        PictureViewModel* made = Platform::WaitFor(
            PictureViewModel::CreatePictureViewModelAsync(PictureType::Bing, std::move(opening), type, target));
        // The same state in the recording kind, over the factory's provider.
        auto* vm = opened_.emplace_back(std::make_unique<RecordingViewModel>(made->Provider(), made->ShownPicture(),
                                                                             type, target))
                       .get();
        QPointer<PictureViewModel> handedOver(made);
        vm->UpdateViewModel(made);
        EXPECT_TRUE(WaitUntil([&] { return vm->HasPicture() && Released(handedOver); }));
        return vm;
    }
    // Whether the object is gone, once the deletions asked for have run.
    static bool Released(const QPointer<PictureViewModel>& object) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    }
    void Hold(int day) {
        std::lock_guard lock(holdMutex_);
        holdDay_ = day;
        holding_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(holdMutex_);
            holding_ = false;
        }
        released_.notify_all();
    }

    std::shared_ptr<RecordingWallpaperBackend> desktop_;
    std::vector<std::unique_ptr<RecordingViewModel>> opened_;
    std::vector<std::shared_ptr<CountingProvider>> providers_;
    std::mutex holdMutex_;
    std::condition_variable released_, held_;
    int holdDay_ = -1;
    bool holding_ = false;
};

} // namespace Brightmere::Test
