// The Store's remote variables through a Store that answers what the test says.
#include <gtest/gtest.h>

#include "app/services/StoreServicesHelper.h"
#include "data/Settings.h"
#include "platform/System/ApiInformation.h"
#include "tests/app/ShellFakes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/AppDataHome.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Platform::Store::StoreSendRequestResult;
using Services::StoreServicesHelper;

// Puts fakes in place of the two calls the helper makes to the Store: whether the Store's type is
// present, and the sending of a request. A test sets present_ and answer_, calls Ask, then reads
// requests_, the raised events and the stored audience.
class StoreServicesHelperTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        guard_.emplace();
        events_.emplace();
        // The loaded mark is static and would carry over from an earlier test, in which case Ask
        // would send nothing.
        StoreServicesHelper::ResetLoaded();
        auto& store = StoreServicesHelper::Store();
        // Both fakes read the fixture's fields when they are called, so a test may still change
        // present_ or answer_ after SetUp.
        store.IsTypePresent = [this](const QString&) { return present_; };
        store.SendRequestAsync = [this](std::uint32_t kind, QString body) -> QCoro::Task<StoreSendRequestResult> {
            requests_.push_back({kind, body});
            co_return answer_;
        };
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, with the base class last.
        events_.reset();
        guard_.reset();
        AppDataHomeTest::TearDown();
    }
    // Runs the event loop until the task is finished, so the checks on the following lines see its
    // final result.
    void Ask() { QCoro::waitFor(StoreServicesHelper::InitializeRemoteVariablesAsync()); }

    bool present_ = true;
    StoreSendRequestResult answer_;
    std::vector<std::pair<std::uint32_t, QString>> requests_;
    // Held as optionals so that they come to life after the base class's SetUp and end before its
    // TearDown, rather than with the fixture object.
    std::optional<ShellHooksGuard> guard_;
    std::optional<RaisedEvents> events_;
};

// The parameters are themselves JSON text inside a JSON string, hence the escaped quotes. The body
// is compared as text, so key order and the inner spaces count too.
TEST_F(StoreServicesHelperTest, TheRequestIsKindEightWithItsParametersAsJsonText) {
    answer_.Response = QStringLiteral(R"({"settings":{"Audience":"insider"}})");
    Ask();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].first, 8u);
    EXPECT_EQ(requests_[0].second,
              QStringLiteral(
                  R"({"type":"GetRemoteVariables","parameters":"{ \"projectId\": \"3f9d2a64-71c8-4b05-9e3a-d6b1c8e4f207\" }"})"));
}

TEST_F(StoreServicesHelperTest, TheAudienceIsStoredOnlyWhenAnAnswerBringsAnotherOne) {
    // Only whether report is empty is used; the event looked for is always Exception_SSS001.
    struct Case {
        const char* name;
        QString stored;
        QString response;
        QString after;
        bool loaded;
        QString report;
    };
    // An empty audience differs from a missing one: it counts as an answer, so the helper is
    // loaded and quiet, but the stored value stays. A missing one is reported and leaves the
    // helper unloaded.
    const std::vector<Case> cases{
        {"another audience", "public", R"({"settings":{"Audience":"insider"}})", "insider", true, {}},
        {"the same audience", "insider", R"({"settings":{"Audience":"insider"}})", "insider", true, {}},
        {"an empty audience", "public", R"({"settings":{"Audience":""}})", "public", true, {}},
        {"no audience", "public", R"({"settings":{}})", "public", false, "Exception_SSS001"},
        {"no settings", "public", R"({"other":1})", "public", false, "Exception_SSS001"},
        {"no JSON", "public", "<html>", "public", false, "Exception_SSS001"},
    };
    auto* general = Data::Settings::GeneralSettingsContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts unloaded and with no requests; otherwise a case after a loaded one
        // would send nothing and the count below would be off.
        StoreServicesHelper::ResetLoaded();
        requests_.clear();
        general->SetAudience(c.stored);
        RaisedEvents events;
        answer_ = {c.response, std::nullopt};
        Ask();
        EXPECT_EQ(general->Audience(), c.after);
        EXPECT_EQ(StoreServicesHelper::IsLoaded(), c.loaded);
        EXPECT_EQ(events.Contains(QStringLiteral("Exception_SSS001")), !c.report.isEmpty());
        // Asked again next time only while no answer was taken.
        Ask();
        // After "another audience" the second Ask sends nothing and the count stays 1; after "no
        // JSON" it sends again and the count is 2.
        EXPECT_EQ(requests_.size(), c.loaded ? 1u : 2u);
    }
}

// The answer carries a usable audience beside the error, so this also shows that the error wins:
// "insider" is not stored.
TEST_F(StoreServicesHelperTest, StoreErrorsAreQuietOrReportedAndTheAudienceStays) {
    struct Case {
        std::uint32_t error;
        bool reported;
    };
    auto* general = Data::Settings::GeneralSettingsContainer();
    general->SetAudience(QStringLiteral("public"));
    // The first two codes are passed over in silence and the third is reported. No ResetLoaded is
    // needed between them, because none of the cases leaves the helper loaded.
    for (const Case c : {Case{0x80070525u, false}, Case{0x80072EE7u, false}, Case{0x80004005u, true}}) {
        SCOPED_TRACE(c.error);
        RaisedEvents events;
        answer_ = {QStringLiteral(R"({"settings":{"Audience":"insider"}})"), c.error};
        Ask();
        EXPECT_EQ(events.Contains(QStringLiteral("Exception_SSS002")), c.reported);
        EXPECT_FALSE(StoreServicesHelper::IsLoaded());
        EXPECT_EQ(general->Audience(), QStringLiteral("public"));
    }
}

TEST_F(StoreServicesHelperTest, WithoutTheStoreNothingIsAskedNorReported) {
    present_ = false;
    Ask();
    EXPECT_TRUE(requests_.empty());
    EXPECT_FALSE(StoreServicesHelper::IsLoaded());
    EXPECT_FALSE(events_->Contains(QStringLiteral("Exception_SSS001")));
}

// Calls the platform layer itself instead of the fakes set in SetUp, and expects both signs of a
// missing Store: the type is not present, and a request comes back with an error instead of an
// answer.
TEST_F(StoreServicesHelperTest, ThisDevicesOwnStoreIsOneWithoutTheStore) {
    EXPECT_FALSE(Platform::System::ApiInformation::IsTypePresent(QStringLiteral("Windows.Services.Store.StoreRequestHelper")));
    const auto answer = QCoro::waitFor(
        Platform::Store::StoreRequestHelper::SendRequestAsync(Platform::Store::StoreContext::GetDefault(), 8, {}));
    ASSERT_TRUE(answer.ExtendedError.has_value());
    EXPECT_EQ(*answer.ExtendedError, Platform::Store::StoreRequestHelper::NoStoreAccount);
}

} // namespace
