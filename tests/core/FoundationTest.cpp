/*
 * Pins down the behaviour of small core helpers: code numbering, map updates, tile ids, date and
 * number arithmetic, text formatting, the message callback and background tasks. Most tests feed a
 * few inputs or a table of cases to one static function and compare the results. The last tests
 * run coroutines, which they drive to their end with WaitFor or by polling. The default locale and
 * the message callback are process-wide, so the tests that change them set them again before they
 * end.
 */
#include <QCoroTask>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include <gtest/gtest.h>

#include "core/Enums/ExceptionCode.h"
#include "core/Extensions.h"
#include "core/Helpers/StringHelper.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Rounding.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using Core::Enums::ExceptionCode;
using Core::Enums::PageKey;
using Platform::OrderedMap;

// The numbers do not follow from the digits in the names: SRH001 is 25 while SRH004 is 27. A code
// inserted in the middle of the enum would shift the later ones and break this table.
TEST(ExceptionCodeTest, ValuesAndNamesNeverShift) {
    const std::pair<ExceptionCode, int> fixed[] = {
        {ExceptionCode::CAC001, 0},   {ExceptionCode::MTU001, 6},   {ExceptionCode::FNT001, 17},
        {ExceptionCode::WSDC001, 19}, {ExceptionCode::SRH001, 25},  {ExceptionCode::SRH004, 27},
        {ExceptionCode::SRH023, 43},  {ExceptionCode::WSP001, 44},  {ExceptionCode::IHP001, 45},
        {ExceptionCode::DBG001, 50},  {ExceptionCode::BTB010, 82},  {ExceptionCode::PZH006, 129},
        {ExceptionCode::TLY001, 137}, {ExceptionCode::TLY006, 142}, {ExceptionCode::UPD005, 146},
        {ExceptionCode::HPH001, 151}, {ExceptionCode::SSS002, 157},
    };
    for (auto [code, value] : fixed) EXPECT_EQ(static_cast<int>(code), value) << Enums::ToString(code).toStdString();
    EXPECT_EQ(Enums::ExceptionCodeCount, 158);
    EXPECT_EQ(Enums::ToString(static_cast<ExceptionCode>(157)), "SSS002");
    EXPECT_EQ(Enums::ToString(ExceptionCode::SRH004), "SRH004");
    // 158 is the first number past the last code; a number without a name comes back as its
    // decimal digits.
    EXPECT_EQ(Enums::ToString(static_cast<ExceptionCode>(158)), "158");
    // Every name is three or four capitals and three digits, and all are distinct.
    QSet<QString> names;
    // This relies on the codes filling 0 to 157 without a gap: a hole would yield bare digits and
    // fail the pattern.
    for (int i = 0; i < Enums::ExceptionCodeCount; ++i) {
        QString n = Enums::ToString(static_cast<ExceptionCode>(i));
        EXPECT_TRUE(QRegularExpression("^[A-Z]{3,4}[0-9]{3}$").match(n).hasMatch()) << n.toStdString();
        names.insert(n);
    }
    // The set drops duplicates, so two codes sharing a name would leave fewer than 158 entries.
    EXPECT_EQ(names.size(), 158);
}

// The trim flag matters just for deciding whether a value is blank. Two spaces delete the key with
// trim and are stored without it, while " y " keeps its spaces even with trim on.
TEST(AddOrUpdateTest, WriteRuleTable) {
    struct Case {
        const char* name;
        QString initial; // null: key absent
        QString value;   // null: none
        bool trim;
        QString expected; // null: key absent afterwards
    };
    const Case cases[] = {
        {"blank with trim deletes", "x", "  ", true, QString()},
        {"blank without trim is stored", "x", "  ", false, "  "},
        {"empty deletes", "x", "", false, QString()},
        {"none deletes", "x", QString(), false, QString()},
        {"none on absent adds nothing", QString(), QString(), true, QString()},
        {"value replaces", "x", "y", true, "y"},
        {"value is stored untrimmed", QString(), " y ", true, " y "},
    };
    for (const auto& c : cases) {
        OrderedMap<QString, QString> m;
        // A null QString stands for an absent key here, which is not the same as a key holding an
        // empty text.
        if (!c.initial.isNull()) m.set("k", c.initial);
        Extensions::AddOrUpdate(&m, QString("k"), c.value, c.trim);
        auto got = m.value("k");
        if (c.expected.isNull()) EXPECT_FALSE(got.has_value()) << c.name;
        else EXPECT_EQ(got.value_or("<absent>"), c.expected) << c.name;
    }
}

TEST(AddOrUpdateTest, ValueTypesAlwaysHaveATextAndWorkOnOtherMaps) {
    OrderedMap<QString, QVariant> m;
    // Zero and false are real values and must be stored; the invalid QVariant below counts as no
    // value and adds no key.
    Extensions::AddOrUpdate(&m, QString("zero"), 0, true);
    Extensions::AddOrUpdate(&m, QString("off"), false, true);
    Extensions::AddOrUpdate(&m, QString("none"), QVariant(), true);
    EXPECT_EQ(m.at("zero").toInt(), 0);
    EXPECT_EQ(m.at("off").toBool(), false);
    EXPECT_TRUE(m.contains("zero") && m.contains("off"));
    EXPECT_FALSE(m.contains("none"));
    // The typed pointer tells the call which kind of map is meant, which a bare nullptr could not.
    OrderedMap<QString, QString>* null = nullptr;
    EXPECT_THROW(Extensions::AddOrUpdate(null, QString("k"), QString("v"), true), Platform::ArgumentNullException);
}

TEST(ExtensionsTest, SecondaryTileIds) {
    const std::pair<PageKey, const char*> table[] = {
        {PageKey::About, "m_about"},
        {PageKey::Background, "m_background"},
        {PageKey::Lockscreen, "m_lockscreen"},
        {PageKey::BingImage, "m_bing"},
        {PageKey::WinSpotlightImage, "m_winspotlight"},
        {PageKey::Network, "m_network"},
        {PageKey::Donation, "m_donation"},
        {PageKey::HealthIssues, "m_healthissues"},
        {PageKey::AppUpdate, "m_appupdate"},
    };
    for (auto [key, id] : table) EXPECT_EQ(Extensions::ToSecondaryTileId(key), id);
    EXPECT_EQ(static_cast<int>(PageKey::Donation), 400);
    EXPECT_EQ(static_cast<int>(PageKey::AppUpdate), 900);
    // Caught by hand because the message is checked as well: it must carry the name of the refused
    // key.
    try {
        Extensions::ToSecondaryTileId(PageKey::None);
        FAIL();
    } catch (const Platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "None");
    }
    // A number outside the table is refused in the same way as None.
    EXPECT_THROW(Extensions::ToSecondaryTileId(static_cast<PageKey>(7)), Platform::NotSupportedException);
}

TEST(ExtensionsTest, HttpSuccessRange) {
    EXPECT_FALSE(Extensions::IsSuccess(199));
    EXPECT_TRUE(Extensions::IsSuccess(200));
    EXPECT_TRUE(Extensions::IsSuccess(299));
    // A redirect-class answer such as 304 is not a success; the range ends at 299.
    EXPECT_FALSE(Extensions::IsSuccess(304));
}

TEST(ExtensionsTest, SafeAddSecondsStaysInRange) {
    const QDateTime t(QDate(2024, 3, 1), QTime(10, 0), QTimeZone(3600));
    EXPECT_EQ(Extensions::SafeAddSeconds(t, 90), t.addSecs(90));
    EXPECT_EQ(Extensions::SafeAddSeconds(t, -60), t.addSecs(-60));
    // 1e18 seconds are 1e21 milliseconds, more than a 64-bit count can hold, so the result must be
    // clamped instead of wrapping round.
    QDateTime top = Extensions::SafeAddSeconds(t, 1e18);
    EXPECT_EQ(top, Extensions::MaxDateTime().addSecs(-1));
    QDateTime bottom = Extensions::SafeAddSeconds(t, -1e18);
    // The lower bound lies one second after the start of 1970 in local time, as the upper one lies
    // one second before the maximum. QDateTime equality compares moments, so the zone of the
    // result is not checked.
    EXPECT_EQ(bottom, QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::LocalTime));
}

TEST(RoundingTest, HalvesGoToEven) {
    EXPECT_EQ(RoundHalfToEven(0.5), 0.0);
    EXPECT_EQ(RoundHalfToEven(1.5), 2.0);
    EXPECT_EQ(RoundHalfToEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfToEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfToEven(2.675, 2), 2.68); // 2.675 is 2.67499… in binary, but the half counts
    // Scaled by 100, 1.005 lies just under 100.5 and goes to 100; a true half would go to the even
    // 100 as well. For 2.675 the scaled product is exactly 267.5 in double arithmetic, whose even
    // neighbour is 268.
    EXPECT_EQ(RoundHalfToEven(1.005, 2), 1.0);
    EXPECT_EQ(RoundHalfToEven(2.6), 3.0);
}

TEST(StringHelperTest, OnlyLoneAmpersandsAreEscaped) {
    // Existing entities, named or numeric, stay as they are. "&x;" only looks like one, so its
    // ampersand is escaped.
    EXPECT_EQ(Helpers::StringHelper::ConvertToWellFormatedXmlValue("Tom & Jerry &amp; &#169; &x;"),
              "Tom &amp; Jerry &amp; &#169; &amp;x;");
    EXPECT_EQ(Helpers::StringHelper::EscapeXml("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
}

TEST(StringHelperTest, FriendlySizes) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        std::uint64_t value;
        int places;
        QString unit;
        QString number, unitText;
    };
    // Whole results drop their decimals (2048 gives "2"), but zero keeps them. 1023999 bytes are
    // 999.999 KB, which would round to 1000.00, and come out as 0.98 MB instead. A given unit is
    // the smallest one used: zero stays in MB, yet 1048576 with KB still moves up to 1 MB.
    const Case cases[] = {
        {1536, 2, "", "1.50", "KB"},    {2048, 2, "", "2", "KB"},
        {1023999, 2, "", "0.98", "MB"}, {0, 2, "", "0.00", "bytes"},
        {0, 1, "MB", "0.0", "MB"},      {512, 2, "", "512", "bytes"},
        {1048576, 2, "KB", "1", "MB"},  {5 * 1024 * 1024 + 1, 0, "", "5", "MB"},
    };
    for (const auto& c : cases) {
        auto [n, u] = Helpers::StringHelper::GetFriendlyDisplaySizeValue(c.value, c.places, c.unit);
        EXPECT_EQ(n, c.number) << c.value;
        EXPECT_EQ(u, c.unitText) << c.value;
    }
    EXPECT_THROW(Helpers::StringHelper::GetFriendlyDisplaySizeValue(1, 2, "QB"), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(Helpers::StringHelper::GetFriendlyDisplaySizeValue(1, -1), Platform::ArgumentOutOfRangeException);
    // The decimal separator comes from the default locale, not from a fixed format.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Helpers::StringHelper::GetFriendlyDisplaySizeValue(1536, 2).first, "1,50");
    QLocale::setDefault(QLocale::c());
}

TEST(LocalizedStringsTest, MissingKeyGivesEmptyText) {
    EXPECT_EQ(Resources::LocalizedStrings::Get("NoSuchKey"), "");
    // The form with a map name and arguments also gives empty text, not the key and not an
    // exception.
    EXPECT_EQ(Resources::LocalizedStrings::Get("NoSuchMap", "NoSuchKey", {1}), "");
}

TEST(UIHelperTest, MessageGoesThroughTheInstalledCallbackOnly) {
    Platform::WaitFor(Helpers::UIHelper::ShowMessageAsync("t", "m")); // none installed: nothing happens
    QString got;
    // The callback writes to a local by reference, so it must be replaced before this test
    // returns.
    Helpers::UIHelper::SetShowMessageAction([&](const QString& title, const QString& message) -> QCoro::Task<> {
        got = title + "|" + message;
        co_return;
    });
    Platform::WaitFor(Helpers::UIHelper::ShowMessageAsync("Folder", "No access"));
    EXPECT_EQ(got, "Folder|No access");
    Helpers::UIHelper::SetShowMessageAction([](const QString&, const QString&) -> QCoro::Task<> {
        throw Platform::InvalidOperationException("dialog failed");
        // This line is not reached, but it makes the lambda a coroutine, so the exception travels
        // inside the task and surfaces when the task is awaited.
        co_return;
    });
    EXPECT_THROW(Platform::WaitFor(Helpers::UIHelper::ShowMessageAsync("a", "b")), Platform::InvalidOperationException);
    // Later tests must again find no callback installed, as the first call above expects.
    Helpers::UIHelper::SetShowMessageAction({});
}

TEST(FireAndForgetTest, FailureIsReportedAndDoneRunsEitherWay) {
    Brightmere::Test::TempHome home; // the report is queued in the local folder
    Telemetry::SetPrivacyMode(Enums::PrivacyMode::Full);
    std::vector<QString> events;
    auto sub = Telemetry::CustomEventLogged().Subscribe([&](const TelemetryEventArgs& e) { events.push_back(e.Name); });
    int done = 0;
    auto guard = std::make_shared<int>(7);
    // A weak pointer watches the object without keeping it alive; once guard is moved away below,
    // the background call is its owner.
    std::weak_ptr<int> watch = guard;
    // The coroutine lambdas are called on the spot and capture nothing. Their closure objects end
    // with the statement while the first coroutine still waits, so a capture would dangle.
    Threading::FireAndForget(
        []() -> QCoro::Task<> {
            co_await Platform::Delay::Wait(std::chrono::milliseconds(10));
            throw Platform::IOException("disk gone");
        }(),
        ExceptionCode::SBT001, "scope", [&] { ++done; }, std::move(guard));
    Threading::FireAndForget([]() -> QCoro::Task<> { co_return; }(), ExceptionCode::SBT002, {}, [&] { ++done; });
    EXPECT_FALSE(watch.expired()); // still running: the owner is held
    // Both conditions are awaited because the done callback may run before the owner is released.
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return done == 2 && watch.expired(); }));
    EXPECT_TRUE(watch.expired());
    // The successful task with SBT002 leaves no event; the failed one is named after its code.
    EXPECT_EQ(events, (std::vector<QString>{"Exception_SBT001"}));
}
