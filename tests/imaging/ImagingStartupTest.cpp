/*
 * Checks what the imaging start-up installs in process-wide hooks: picture factories, the
 * diagnostic data action and the handlers of settings events. The first test starts up twice, then
 * raises events and counts the refreshes to show that nothing was subscribed twice. The second
 * feeds made-up sources to the diagnostic collection to pin its order and its behaviour on
 * failure. The last asks pictures of three kinds for their providers. As the hooks are shared by
 * the process, the fixture keeps their values and the tests clear what refers to their own locals.
 */
#include <QTcpServer>
#include <gtest/gtest.h>

#include "platform/Clock.h"

#include "PictureKindsSupport.h"
#include "core/Feedback/Feedback.h"
#include "core/Storage/WindowsFile.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/Startup.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"
#include "tests/support/KeptValue.h"

using namespace Quorvel::BrightmereApp;
using Imaging::Startup;

namespace {

// The value is taken by copy, so it lives in the coroutine's frame; a reference could dangle once
// the caller's temporary is gone.
QCoro::Task<Core::DiagnosticGroup> Group(QString value) {
    Core::DiagnosticGroup group;
    group.set(QStringLiteral("Value"), value);
    co_return group;
}

// The co_return after the throw is never reached, but it makes this a coroutine: the exception is
// held in the task and comes out where that is awaited, not at the call.
QCoro::Task<Core::DiagnosticGroup> Failing() {
    throw Platform::IOException(QStringLiteral("the provider failed"));
    co_return Core::DiagnosticGroup();
}

// What the start-up installed once for the process comes back after each case.
class ImagingStartupTest : public Brightmere::Test::AppDataHomeTest {
    Brightmere::Test::KeptPictureFactories factories_;
    Brightmere::Test::KeptValue<decltype(Core::Feedback::PictureProvidersDiagnosticDataAction)> diagnostics_{
        Core::Feedback::PictureProvidersDiagnosticDataAction};
    Brightmere::Test::KeptValue<decltype(Startup::UpdateOptimalSizeAsyncAction)> refresh_{
        Startup::UpdateOptimalSizeAsyncAction};
};

} // namespace

// A second start-up subscribes nothing more: one display-size change, one
// refresh; the stored pictures load through the installed factories.
TEST_F(ImagingStartupTest, ASecondStartUpChangesNothing) {
    // Emptied first, so that the assertions below prove the start-up itself installed the
    // factories.
    Brightmere::Test::RemovePictureFactories();
    int refreshes = 0;
    QSizeF seen;
    // The lambda refers to locals of this test, so the action must be cleared before they go out
    // of scope.
    Startup::UpdateOptimalSizeAsyncAction = [&](QSizeF size) -> QCoro::Task<> {
        ++refreshes;
        seen = size;
        co_return;
    };
    Startup::Initialize();
    // Copied between the two start-ups and called further down, so the action under test is the
    // one the first start-up installed.
    const auto diagnostics = Core::Feedback::PictureProvidersDiagnosticDataAction;
    Startup::Initialize();
    ASSERT_TRUE(Data::Pictures::PictureLoader::LoadPictureAction);
    ASSERT_TRUE(Data::Pictures::PictureLoader::LoadTypedPictureAction);
    ASSERT_TRUE(Data::Pictures::PictureLoader::CreateLocalPictureAction);
    ASSERT_TRUE(Data::Pictures::PictureLoader::GetFormatAction);
    ASSERT_TRUE(Core::Feedback::PictureProvidersDiagnosticDataAction);

    Data::SettingsEvents::ThrowDisplaySizeChangedEvent(QSizeF(2560, 1440));
    // A second subscription would make this 2.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(seen, QSizeF(2560, 1440));
    EXPECT_NO_THROW(Data::SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent());

    // A refresh that fails never reaches the raiser.
    Startup::UpdateOptimalSizeAsyncAction = [&](QSizeF) -> QCoro::Task<> {
        // Counted before the throw: the count of 2 below shows that the handler did run, which the
        // absence of an exception alone wouldn't.
        ++refreshes;
        throw Platform::IOException(QStringLiteral("no display"));
        co_return;
    };
    EXPECT_NO_THROW(Data::SettingsEvents::ThrowDisplaySizeChangedEvent(QSizeF(1920, 1080)));
    EXPECT_EQ(refreshes, 2);
    Startup::UpdateOptimalSizeAsyncAction = nullptr;

    // Both services unreachable (a closed loopback port): both groups, in
    // order, without a response.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Once the probe is closed nobody listens there, so
    // connections are refused at once instead of running into a timeout.
    probe.listen(QHostAddress::LocalHost, 0);
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    // arg() replaces both places marked %1, so the two services are sent to the same closed port.
    // The variable has to be set before the collection starts and is removed right after it.
    qputenv("BRIGHTMERE_HOST_MAP",
            QStringLiteral("https://www.bing.com=%1;https://arc.msn.com=%1").arg(closed).toUtf8());
    Platform::Delay::Set(std::make_shared<Platform::FakeDelay>());
    auto data = Platform::WaitFor(diagnostics());
    Platform::Delay::Set(nullptr);
    qunsetenv("BRIGHTMERE_HOST_MAP");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->keys(), (std::vector<QString>{"Bing", "Windows Spotlight"}));
    for (const auto& name : data->keys()) {
        const auto group = data->value(name).value();
        // The lookup gives an optional within an optional. value_or folds a key that is absent and
        // a key without a value into one "no value".
        EXPECT_FALSE(group.value("Response").value_or(std::nullopt).has_value()) << name.toStdString();
        // The endpoint is still there although the request failed, so a group is kept even when
        // its service can't be reached.
        EXPECT_TRUE(group.value("Endpoint").value_or(std::nullopt).has_value()) << name.toStdString();
    }

    Data::Pictures::PictureLoader::LoadPictureAction = nullptr;
    Data::Pictures::PictureLoader::LoadTypedPictureAction = nullptr;
    Data::Pictures::PictureLoader::CreateLocalPictureAction = nullptr;
    Data::Pictures::PictureLoader::GetFormatAction = nullptr;
    Core::Feedback::PictureProvidersDiagnosticDataAction = nullptr;
}

TEST_F(ImagingStartupTest, DiagnosticGroupsComeInOrderOrNotAtAll) {
    int made = 0;
    // Builds a source that counts its start in "made" and then succeeds or fails as told. The name
    // is captured as a bare pointer, which holds because the callers pass string literals.
    auto source = [&made](const char* name, bool fails) -> Startup::DiagnosticSource {
        return {QString::fromLatin1(name), [&made, fails, name] {
                    ++made;
                    return fails ? Failing() : Group(QString::fromLatin1(name));
                }};
    };
    auto both = Platform::WaitFor(
        Startup::CollectDiagnosticDataAsync({source("Bing", false), source("Windows Spotlight", false)}));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->keys(), (std::vector<QString>{"Bing", "Windows Spotlight"}));
    // Each group carries its source's name as its value, so groups mixed up between the names
    // would show here.
    EXPECT_EQ(both->value("Windows Spotlight")->value("Value").value(), std::optional<QString>("Windows Spotlight"));

    made = 0;
    auto second = Platform::WaitFor(
        Startup::CollectDiagnosticDataAsync({source("Bing", false), source("Windows Spotlight", true)}));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->empty()); // the first group is not kept
    // Both were started: the first succeeded and the second failed. The caller still gets a
    // result, only an empty one, and no exception.
    EXPECT_EQ(made, 2);

    made = 0;
    auto first = Platform::WaitFor(
        Startup::CollectDiagnosticDataAsync({source("Bing", true), source("Windows Spotlight", false)}));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->empty());
    // The first failure ends the collection before the second source is started, so the sources
    // run one after the other.
    EXPECT_EQ(made, 1);
}

// After the start-up every kind hands out a new provider of its own source;
// a user's picture, whatever its target, the one of no target.
TEST_F(ImagingStartupTest, EachKindHandsOutItsSourcesProvider) {
    Startup::Initialize();
    const QString path = Home().MakeDir(QStringLiteral("pictures")) + QStringLiteral("/a.jpg");
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement. It has to exist before it is looked up by its path below.
    QFile(path).open(QIODevice::WriteOnly);
    const auto daily = std::make_shared<Imaging::Pictures::BingPicture>(Brightmere::Test::Fixture("bing_image.json"),
                                                                        QSizeF(1920, 1080));
    const auto spotlight = std::make_shared<Imaging::Pictures::WinSpotlightPicture>(
        Brightmere::Test::Fixture("spotlight_item.json"), QSizeF(1920, 1080));
    const auto own = std::make_shared<Imaging::Pictures::LocalPicture>(
        std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path)),
        QSizeF(1920, 1080), Data::Enums::PersonalizationTarget::Lockscreen);

    const auto dailyProvider = daily->Provider();
    EXPECT_TRUE(dynamic_cast<Imaging::Providers::BingPictureProvider*>(dailyProvider.get()));
    // The first provider is still held here, so the second can't be given the same address by
    // reusing freed memory.
    EXPECT_NE(daily->Provider().get(), dailyProvider.get());
    EXPECT_TRUE(dynamic_cast<Imaging::Providers::WinSpotlightPictureProvider*>(spotlight->Provider().get()));
    const auto ownProvider = own->Provider();
    // A plain pointer into ownProvider, which must stay in scope as long as it is used.
    const auto* local = dynamic_cast<Imaging::Providers::LocalPictureProvider*>(ownProvider.get());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Target(), Data::Enums::PersonalizationTarget::None);
}
