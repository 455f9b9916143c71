#include <gtest/gtest.h>

#include "BuildConfig.h"

#include "core/Helpers/JsonHelper.h"
#include "core/Updates/CheckUpdateModel.h"
#include "core/Updates/CheckUpdateResultModel.h"
#include "core/Updates/MakerServer.h"
#include "core/Updates/UpdatesContext.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core::Updates;
using Core::Helpers::JsonHelper;

TEST(CheckUpdateModelTest, WritesEveryMemberInOrderWithNullForNone) {
    CheckUpdateModel model;
    model.Version = "1.2.3";
    model.Architecture = "X64";
    model.OSVersion = "6.1.0.0";
    model.Culture = "fr-FR";
    EXPECT_EQ(model.ToJson().dump(),
              R"({"System":"Linux","Version":"1.2.3","FlightId":null,"Platform":"Desktop","Architecture":"X64",)"
              R"("OSVersion":"6.1.0.0","Culture":"fr-FR"})");
    model.FlightId = "beta";
    model.Culture = QString::fromUtf8("fr-FR \xE2\x82\xAC\"");
    model.OSVersion = QString(); // not read: still a text
    EXPECT_EQ(model.ToJson()["FlightId"], "beta");
    EXPECT_EQ(model.ToJson()["Culture"], "fr-FR \xE2\x82\xAC\"");
    EXPECT_EQ(model.ToJson()["OSVersion"], "");
}

TEST(CheckUpdateResultModelTest, ReadsMembersIgnoringCaseAndKeepsDefaultsOtherwise) {
    struct Case {
        const char* name;
        const char* json;
        QString build;
        QString buildLab;
        bool emergency, mandatory, silent;
    };
    const Case cases[] = {
        {"only IsMandatory", R"({"IsMandatory":true})", QString(), QString(), false, true, false},
        {"all, any case",
         R"({"build":"2.0.1","BUILDLAB":"lab","isemergency":true,"IsMandatory":false,"issilent":true})", "2.0.1", "lab",
         true, false, true},
        {"wrong types keep defaults",
         R"({"Build":19045,"BuildLab":["x"],"IsEmergency":"true","IsMandatory":1,"IsSilent":null})", QString(),
         QString(), false, false, false},
        {"unknown members ignored", R"({"Other":{"IsSilent":true},"IsSilent":true})", QString(), QString(), false,
         false, true},
        {"last of same name wins", R"({"IsSilent":true,"issilent":false})", QString(), QString(), false, false, false},
        {"empty object", "{}", QString(), QString(), false, false, false},
        {"not an object", "[true]", QString(), QString(), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = JsonHelper::Parse(QByteArray(c.json));
        ASSERT_TRUE(json.has_value());
        CheckUpdateResultModel m = CheckUpdateResultModel::FromJson(*json);
        EXPECT_EQ(m.Build, c.build);
        EXPECT_EQ(m.Build.isNull(), c.build.isNull());
        EXPECT_EQ(m.BuildLab, c.buildLab);
        EXPECT_EQ(m.IsEmergency, c.emergency);
        EXPECT_EQ(m.IsMandatory, c.mandatory);
        EXPECT_EQ(m.IsSilent, c.silent);
    }
    for (const char* broken : {"", "{", "{\"IsSilent\":tru}", "not json", "{\"a\":1}}"})
        EXPECT_FALSE(JsonHelper::Parse(QByteArray(broken)).has_value()) << broken;
}

TEST(MakerServerTest, AddressRuleAndItsAbsence) {
    MakerServer::SetTestOverride(std::nullopt);
    if (QString::fromUtf8(BuildConfig::MakerServerHost).trimmed().isEmpty()) {
        // A build without a host: the server's features are off.
        EXPECT_FALSE(MakerServer::IsConfigured());
        EXPECT_TRUE(MakerServer::ServiceAddress("settings").isEmpty());
    }

    struct Case {
        const char* host;
        const char* path;
        const char* expected; // "" when refused
    };
    const Case cases[] = {
        {"maker.test", "updates/check", "https://maker.test/api/v1.0/updates/check/w7kqzr"},
        {" maker.test ", "settings", "https://maker.test/api/v1.0/settings/w7kqzr"},
        {"maker.test", "support", "https://maker.test/api/v1.0/support/w7kqzr"},
        {"", "settings", ""},
        {"evil.test/x?", "settings", ""},
        {"user@maker.test", "settings", ""},
        {"maker.test:8443", "settings", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        MakerServer::SetTestOverride(MakerServer::TestOverride{c.host, std::nullopt});
        EXPECT_EQ(MakerServer::ServiceAddress(c.path).toString(), c.expected);
        EXPECT_EQ(MakerServer::IsConfigured(), *c.expected != '\0');
    }
    EXPECT_EQ(MakerServer::Timeout(std::chrono::milliseconds(20000)), std::chrono::milliseconds(20000));
    MakerServer::SetTestOverride(MakerServer::TestOverride{"maker.test", std::chrono::milliseconds(150)});
    EXPECT_EQ(MakerServer::Timeout(std::chrono::milliseconds(20000)), std::chrono::milliseconds(150));
    MakerServer::SetTestOverride(std::nullopt);
}

TEST(UpdatesContextTest, WithoutAStoreNothingIsFoundOrStarted) {
    UpdatesContext context;
    EXPECT_FALSE(context.IsSupported());
    EXPECT_FALSE(context.IsSupportedV4());
    EXPECT_FALSE(Platform::WaitFor(context.GetAppUpdatesAsync()).has_value());
    const QList<StorePackageUpdate> updates{{"com.quorvel.Brightmere", true}};
    EXPECT_EQ(context.DownloadAppUpdatesAsync(updates), nullptr);
    EXPECT_EQ(context.DownloadAndInstallAppUpdatesAsync(updates), nullptr);
}

TEST(UpdatesContextTest, FailuresWorthAReport) {
    EXPECT_FALSE(UpdatesContext::IsNeedToTrackException(nullptr));
    const std::pair<quint32, bool> cases[] = {
        {0x8024402C, false}, {0x80070422, false}, {0x80240438, false}, {0x800706BE, false}, {0x800B0109, false},
        {0x8024500C, false}, {0x8024401C, false}, {0x80244022, false}, {0x80070005, false}, {0x8000FFFF, false},
        {0x80070424, false}, {0x80004005, true},  {0x80072EFD, true},  {0, true},
    };
    for (auto [code, expected] : cases) {
        Platform::Exception failure(QStringLiteral("store"), nullptr, qint32(code));
        EXPECT_EQ(UpdatesContext::IsNeedToTrackException(&failure), expected) << std::hex << code;
    }
}
