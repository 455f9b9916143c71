#include "PictureViewerSupport.h"
#include "app/pages/target/TargetViewModel.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tests/tasks/TaskHostProcess.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using ViewModels::PicturePreviewViewType;
using ViewModels::PictureViewModel;

namespace {

class PictureViewModelTest : public PictureViewerTest {};

TEST_F(PictureViewModelTest, BrowsingRules) {
    struct Step {
        char direction;  // 'P' previous, 'N' next
        int shown;       // the day shown afterwards
        bool next, previous;
        int requests;    // archive requests the step made
    };
    struct Case {
        const char* name;
        int opening; // -1: opened without a picture
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"without an opening picture the provider steps alone", -1,
         {{'P', 1, true, true, 1}, {'P', 2, true, true, 1}, {'N', 1, true, true, 1}, {'N', 0, false, true, 0}}},
        // The current picture again from the provider is passed over at once.
        {"opened on the newest, previous skips it", 0, {{'P', 1, true, true, 2}, {'N', 0, false, true, 0}}},
        // The opening picture counts as one past the provider's newest.
        {"opened on an older picture, next comes back to it", 3,
         {{'P', 0, true, true, 1}, {'N', 3, false, true, 0}, {'P', 0, true, true, 0}}},
        // The provider's oldest is the opening picture: the step turns back and previous is blocked.
        {"the oldest step is the opening picture", 7,
         {{'P', 0, true, true, 1},
          {'P', 1, true, true, 1},
          {'P', 2, true, true, 1},
          {'P', 3, true, true, 1},
          {'P', 4, true, true, 1},
          {'P', 5, true, true, 1},
          {'P', 6, true, true, 1},
          {'P', 6, true, false, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The newest picture is the stored current one: asking for it asks nothing.
        Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
        auto vm = Open(c.opening < 0 ? nullptr : Day(c.opening), PicturePreviewViewType::Browsable);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            const size_t before = server_.RequestsTo("/HPImageArchive.aspx").size();
            Platform::WaitFor(s.direction == 'P' ? vm->PreviousPictureActionAsync() : vm->NextPictureActionAsync());
            EXPECT_EQ(DayOf(vm->ShownPicture()), s.shown);
            EXPECT_EQ(vm->IsNextPictureButtonEnabled(), s.next);
            EXPECT_EQ(vm->IsPreviousPictureButtonEnabled(), s.previous);
            EXPECT_EQ(int(server_.RequestsTo("/HPImageArchive.aspx").size() - before), s.requests);
            EXPECT_FALSE(vm->IsLoading());
            EXPECT_TRUE(vm->HasPicture());
            EXPECT_TRUE(vm->Description().contains(QStringLiteral("Day %1").arg(s.shown)));
        }
        Platform::WaitFor(vm->Dispose());
    }
}

TEST_F(PictureViewModelTest, ModesAndTheFirstStateFollowTheOpeningPicture) {
    // Opened without a picture: the provider's current picture, bitmap and all.
    auto vm = Open(nullptr, PicturePreviewViewType::Browsable);
    EXPECT_EQ(DayOf(vm->ShownPicture()), 0);
    EXPECT_TRUE(vm->HasPicture());
    EXPECT_EQ(vm->ImageWidth(), 1920);
    EXPECT_EQ(vm->OpeningPicture(), nullptr);
    EXPECT_TRUE(vm->Description().contains(QStringLiteral("Day 0")));
    EXPECT_FALSE(vm->IsNextPictureButtonEnabled());
    EXPECT_TRUE(vm->IsPreviousPictureButtonEnabled());
    EXPECT_TRUE(vm->IsNavigateModeEnabled());
    EXPECT_FALSE(vm->IsChooseModeEnabled());

    auto preview = Open(Day(1), PicturePreviewViewType::Preview, PersonalizationTarget::Background);
    EXPECT_FALSE(preview->IsNavigateModeEnabled());
    EXPECT_FALSE(preview->IsPreviousPictureButtonEnabled());
    EXPECT_FALSE(preview->IsNextPictureButtonEnabled());
    // A preview never steps.
    Platform::WaitFor(preview->PreviousPictureActionAsync());
    EXPECT_EQ(DayOf(preview->ShownPicture()), 1);

    auto choose = Open(Day(2), PicturePreviewViewType::BrowsableAndChoose, PersonalizationTarget::Lockscreen);
    EXPECT_TRUE(choose->IsChooseModeEnabled());
    EXPECT_TRUE(choose->IsNavigateModeEnabled());
    EXPECT_EQ(choose->Target(), PersonalizationTarget::Lockscreen);
    EXPECT_THROW(PictureViewModel::GetPictureSourceFromType(static_cast<PictureType>(77)), Platform::ArgumentException);
    EXPECT_EQ(PictureViewModel::GetPictureSourceFromType(PictureType::WindowsSpotlight),
              PictureSourceOption::OneWindowsSpotlight);
}

// The choice is stored whatever the desktop did: where it shows no picture of
// its own on the target the picture is kept with it for a desktop that does,
// and a refusal is said as a failure.
TEST_F(PictureViewModelTest, UseAsStoresTheChoiceWhateverTheDesktopDid) {
    struct Case {
        PersonalizationTarget target;
        bool shown, accepted;
        const char* message;
        PictureSourceOption stored;
    };
    using O = PictureSourceOption;
    const std::vector<Case> cases = {
        {PersonalizationTarget::Background, true, true, "SuccessUseAsBackground", O::OneBing},
        {PersonalizationTarget::Background, true, false, "FailureUseAsBackground", O::OneBing},
        {PersonalizationTarget::Lockscreen, true, true, "SuccessUseAsLockScreen", O::OneBing},
        {PersonalizationTarget::Lockscreen, true, false, "FailureUseAsLockScreen", O::OneBing},
        {PersonalizationTarget::Lockscreen, false, false, "KeptUseAsLockScreen", O::OneBing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(int(c.target)).arg(c.shown).arg(c.accepted).toStdString());
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
        Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
        Data::Settings::LockscreenSettingsContainer()->SetCurrentImage(nullptr);
        desktop_->calls.clear();
        desktop_->answer = c.accepted;
        desktop_->lockscreenSupported = c.shown;
        desktop_->lockscreenShown = c.shown;
        auto vm = Open(Day(1), PicturePreviewViewType::Browsable);
        QSignalSpy done(vm, &PictureViewModel::actionDone);
        Platform::WaitFor(c.target == PersonalizationTarget::Lockscreen ? vm->UseAsLockscreenActionAsync()
                                                                        : vm->UseAsBackgroundActionAsync());
        EXPECT_EQ(desktop_->calls.size(), c.shown ? 1u : 0u);
        auto* container = c.target == PersonalizationTarget::Lockscreen
                              ? static_cast<Data::Containers::ITargetSettingsContainer*>(
                                    Data::Settings::LockscreenSettingsContainer())
                              : Data::Settings::BackgroundSettingsContainer();
        EXPECT_EQ(container->SelectedOption(), c.stored);
        if (!c.shown) {
            EXPECT_EQ(DayOf(container->CurrentImage()), 1);
        }
        ASSERT_EQ(done.count(), 1);
        EXPECT_EQ(done[0][0].toString(), Core::Resources::LocalizedStrings::Get(QString::fromLatin1(c.message)));
        EXPECT_EQ(*vm->registrations, 1);
    }
}

// The viewer closed while the desktop was asked: the choice is stored all the
// same and the next change is computed from it.
TEST_F(PictureViewModelTest, UseAsLockscreenRegistersAgainAfterTheViewerWent) {
    Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
    desktop_->lockscreenSupported = false;
    desktop_->lockscreenShown = false;
    auto* vm = Open(Day(1), PicturePreviewViewType::Browsable);
    const auto registrations = vm->registrations;
    auto use = vm->UseAsLockscreenActionAsync();
    opened_.clear(); // the viewer goes while the apply runs
    Platform::WaitFor(std::move(use));
    EXPECT_EQ(Data::Settings::LockscreenSettingsContainer()->SelectedOption(), PictureSourceOption::OneBing);
    EXPECT_EQ(*registrations, 1);
}

// The program's own registration, kept by the real task host on the test's
// bus: with the viewer gone while the picture was applied, the daily task is
// still registered again from the choice stored, a one-picture choice that
// needs no daily change, so the triggers left from the daily source go.
TEST_F(PictureViewModelTest, UseAsRegistersTheDailyTaskFromTheStoredChoiceAfterTheViewerWent) {
    TaskHostProcess host(QStringLiteral("/bin/true"));
    ASSERT_TRUE(host.Serving());
    const auto registered = [] {
        int count = 0;
        for (const auto& r : Platform::Tasks::BackgroundTaskRegistration::AllTasks())
            if (r.Name.startsWith(QLatin1String("PicturesSyncBackgroundTask"))) ++count;
        return count;
    };
    struct Case {
        const char* name;
        PersonalizationTarget target;
        bool shown; // the desktop shows a picture of its own there
    };
    const Case cases[] = {{"desktop background", PersonalizationTarget::Background, true},
                          {"lock screen", PersonalizationTarget::Lockscreen, true},
                          {"a lock screen the desktop does not show", PersonalizationTarget::Lockscreen, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_->lockscreenSupported = c.shown;
        desktop_->lockscreenShown = c.shown;
        auto* container = c.target == PersonalizationTarget::Lockscreen
                              ? static_cast<Data::Containers::ITargetSettingsContainer*>(
                                    Data::Settings::LockscreenSettingsContainer())
                              : Data::Settings::BackgroundSettingsContainer();
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
        Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
        container->SetSelectedOption(PictureSourceOption::Bing);
        // Left from the daily source: a time trigger and the three system triggers.
        {
            auto old = std::make_shared<Tasks::Internal::PicturesSyncBackgroundTask>();
            auto& record = old->TaskSettings();
            if (!record.IsRegistred()) record.Register(Platform::Tasks::TimeTrigger{240, false}, std::nullopt);
            for (const char* suffix : {"SessionConnected", "UserPresent", "InternetAvailable"})
                record.RegisterWithTrigger(QLatin1String(suffix),
                                           Platform::Tasks::SystemTrigger{Platform::Tasks::SystemTriggerType::UserPresent, false},
                                           std::nullopt);
            old->SaveTaskSettings();
        }
        ASSERT_EQ(registered(), 4);

        // The viewer as the program makes it, with the program's registration.
        QPointer<PictureViewModel> vm(Platform::WaitFor(PictureViewModel::CreatePictureViewModelAsync(
            PictureType::Bing, Day(1), PicturePreviewViewType::Browsable, PersonalizationTarget::None)));
        ASSERT_FALSE(vm.isNull());
        auto use = c.target == PersonalizationTarget::Lockscreen ? vm->UseAsLockscreenActionAsync()
                                                                 : vm->UseAsBackgroundActionAsync();
        // Fitting the picture for the desktop takes a while; where the desktop
        // shows nothing there the apply may end at once.
        if (c.shown) {
            ASSERT_FALSE(use.isReady()) << "the apply ended before the viewer could go";
        }
        // The viewer goes while the apply runs.
        delete vm.data();
        Platform::WaitFor(std::move(use));

        EXPECT_EQ(container->SelectedOption(), PictureSourceOption::OneBing);
        EXPECT_EQ(DayOf(container->CurrentImage()), 1);
        EXPECT_TRUE(WaitUntil([&] { return registered() == 0; }, 10000))
            << "the daily registrations still stand: " << registered();
    }
}

TEST_F(PictureViewModelTest, UseAsWithoutABitmapDoesNothing) {
    auto vm = Open(Day(1), PicturePreviewViewType::Browsable);
    vm->SetImage(QImage());
    QSignalSpy done(vm, &PictureViewModel::actionDone);
    Platform::WaitFor(vm->UseAsBackgroundActionAsync());
    EXPECT_TRUE(desktop_->calls.empty());
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(*vm->registrations, 0);
}

TEST_F(PictureViewModelTest, DisposeWaitsForAHeldStepBeforeTheProviderGoes) {
    auto vm = Open(nullptr, PicturePreviewViewType::Browsable);
    ASSERT_FALSE(providers_.empty());
    auto provider = std::dynamic_pointer_cast<CountingProvider>(vm->Provider());
    ASSERT_NE(provider, nullptr);
    Hold(1);
    auto step = vm->PreviousPictureActionAsync();
    ASSERT_TRUE(WaitUntil([&] { return server_.RequestsTo("/HPImageArchive.aspx").size() >= 1 && vm->IsLoading(); }));
    auto dispose = vm->Dispose();
    QCoreApplication::processEvents();
    EXPECT_EQ(provider->disposals, 0) << "the provider went while a step still used it";
    EXPECT_FALSE(vm->IsDisposed());
    Release();
    Platform::WaitFor(std::move(step));
    Platform::WaitFor(std::move(dispose));
    EXPECT_EQ(provider->disposals, 1);
    EXPECT_TRUE(vm->IsDisposed());
    EXPECT_TRUE(vm->Image().isNull());
    EXPECT_EQ(vm->Provider(), nullptr);
    // A second dispose does nothing more.
    Platform::WaitFor(vm->Dispose());
    EXPECT_EQ(provider->disposals, 1);
}

TEST_F(PictureViewModelTest, ATakenOverProviderMovesAndIsDisposedOnce) {
    auto first = Open(Day(2), PicturePreviewViewType::Preview, PersonalizationTarget::Background);
    auto firstProvider = std::dynamic_pointer_cast<CountingProvider>(first->Provider());
    PictureViewModel* second = Platform::WaitFor(PictureViewModel::CreatePictureViewModelAsync(
        PictureType::Bing, Day(1), PicturePreviewViewType::BrowsableAndChoose, PersonalizationTarget::Lockscreen));
    auto secondProvider = std::dynamic_pointer_cast<CountingProvider>(second->Provider());
    ASSERT_NE(firstProvider, nullptr);
    ASSERT_NE(secondProvider, nullptr);

    // Anything else is refused and changes nothing.
    QObject stranger;
    EXPECT_FALSE(first->UpdateViewModel(&stranger));
    EXPECT_FALSE(first->UpdateViewModel(nullptr));
    EXPECT_EQ(first->Provider(), firstProvider);

    QPointer<PictureViewModel> watched(second);
    EXPECT_TRUE(first->UpdateViewModel(second));
    EXPECT_EQ(firstProvider->disposals, 1);
    EXPECT_EQ(first->Provider(), secondProvider);
    EXPECT_TRUE(first->IsChooseModeEnabled());
    EXPECT_EQ(first->Target(), PersonalizationTarget::Lockscreen);
    EXPECT_EQ(DayOf(first->ShownPicture()), 1);
    EXPECT_TRUE(WaitUntil([&] { return Released(watched); })) << "the handed-over model is let go";
    EXPECT_EQ(secondProvider->disposals, 0);
    EXPECT_TRUE(WaitUntil([&] { return first->HasPicture(); }));
    Platform::WaitFor(first->Dispose());
    EXPECT_EQ(secondProvider->disposals, 1);
    EXPECT_EQ(firstProvider->disposals, 1);
}

// A takeover while a step of the viewer still asks its provider: that
// provider goes only once the step has ended.
TEST_F(PictureViewModelTest, ATakeoverDuringAStepKeepsTheStepsProviderUntilItEnds) {
    auto first = Open(nullptr, PicturePreviewViewType::Browsable);
    auto firstProvider = std::dynamic_pointer_cast<CountingProvider>(first->Provider());
    ASSERT_NE(firstProvider, nullptr);
    // Made first: a held step keeps the source's lock.
    PictureViewModel* second = Platform::WaitFor(PictureViewModel::CreatePictureViewModelAsync(
        PictureType::Bing, Day(1), PicturePreviewViewType::Browsable, PersonalizationTarget::None));
    Hold(1);
    auto step = first->PreviousPictureActionAsync();
    ASSERT_TRUE(WaitUntil([&] { return server_.RequestsTo("/HPImageArchive.aspx").size() >= 1 && first->IsLoading(); }));
    EXPECT_TRUE(first->UpdateViewModel(second));
    QCoreApplication::processEvents();
    EXPECT_EQ(firstProvider->disposals, 0) << "the provider went while a step still used it";
    Release();
    Platform::WaitFor(std::move(step));
    EXPECT_TRUE(WaitUntil([&] { return firstProvider->disposals == 1; }));
}

TEST_F(PictureViewModelTest, ShareCopiesThePictureAndItsLink) {
    auto vm = Open(Day(1), PicturePreviewViewType::Browsable);
    QSignalSpy done(vm, &PictureViewModel::actionDone);
    Platform::WaitFor(vm->ShareActionAsync(QStringLiteral("clipboard")));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done[0][0].toString(), Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareCopied")));
    auto* clipboard = QGuiApplication::clipboard();
    EXPECT_TRUE(clipboard->text().contains(QStringLiteral("https://www.bing.com/search?q=day1")));
    EXPECT_EQ(clipboard->image().width(), 1920);

    // An empty viewer has nothing to share.
    vm->SetImage(QImage());
    Platform::WaitFor(vm->ShareActionAsync(QStringLiteral("clipboard")));
    ASSERT_EQ(done.count(), 2);
    EXPECT_EQ(done[1][0].toString(), Core::Resources::LocalizedStrings::Get(QStringLiteral("NothingToShare")));
}

TEST_F(PictureViewModelTest, SaveToTheAutoSaveFolderRemembersTheCopy) {
    // The program's own folder in the user's pictures takes the copy.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    auto vm = Open(Day(1), PicturePreviewViewType::Browsable);
    QSignalSpy done(vm, &PictureViewModel::actionDone);
    QSignalSpy path(vm, &PictureViewModel::pictureLocalFilePathChanged);
    Platform::WaitFor(vm->SaveLocalActionAsync());
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done[0][0].toString(), Core::Resources::LocalizedStrings::Get(QStringLiteral("SuccessPictureSave")));
    EXPECT_TRUE(vm->LocalFilePath().isLocalFile());
    EXPECT_TRUE(QFileInfo::exists(vm->LocalFileLabel()));
    EXPECT_GE(path.count(), 1);

    // The copy deleted: opening it forgets it.
    QFile::remove(vm->LocalFileLabel());
    Platform::WaitFor(vm->OpenFileInExplorerAsync());
    EXPECT_TRUE(vm->LocalFilePath().isEmpty());
}

} // namespace

namespace {

// The target page's history and choose commands build the viewer model.
class HistoryTargetModel : public ViewModels::TargetViewModel {
public:
    explicit HistoryTargetModel(PersonalizationTarget target) : TargetViewModel(target) {}

protected:
    void StartSyncRegistration() override {}
    void StartSlideshowRegistration() override {}
};

TEST_F(PictureViewModelTest, TheTargetPagesOpenTheViewerForTheirOnlineSource) {
    struct Case {
        PictureSourceOption option;
        bool opens;
    };
    const std::vector<Case> cases = {{PictureSourceOption::Photo, false},
                                     {PictureSourceOption::Bing, true},
                                     {PictureSourceOption::OneBing, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.option));
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(c.option);
        HistoryTargetModel target(PersonalizationTarget::Background);
        const size_t before = providers_.size();
        Platform::WaitFor(target.ShowHistoryActionAsync(QVariant()));
        // Without a window no viewer is shown, so no flight back will turn the
        // history button on again: it stays on.
        EXPECT_TRUE(target.IsShowHistoryButtonEnabled());
        EXPECT_EQ(providers_.size() - before, c.opens ? 1u : 0u);
        Platform::WaitFor(target.PictureChooseActionAsync(QVariant()));
        EXPECT_FALSE(target.IsChooseLoading());
        EXPECT_EQ(providers_.size() - before, c.opens ? 2u : 0u);
        // Without a window to show it, each viewer model is let go with its provider.
        for (size_t i = before; i < providers_.size(); ++i)
            EXPECT_TRUE(WaitUntil([&] { return providers_[i]->disposals == 1; }));
        target.Dispose();
    }
}

} // namespace
