#include <gtest/gtest.h>

#include "core/Extensions.h"
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/DataMigrationEngine.h"
#include "data/migration/Registry.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::DataMigration;

namespace {

enum class Phase { Pre, Step, Post };

struct Row {
    int version;
    Phase phase;
    const char* step;
    int revision;
    const char* identifier;
    bool ownRecovery;
    bool ownLogging;
};

// Every step of the registry, in run order within its version.
const Row kRows[] = {
    {2, Phase::Step, "V0002_TasksMigration", 0, "4B86B643-262E-4734-B19B-7683753EA4C4", false, false},
    {4, Phase::Step, "V0004_BackgroundMigration", 1, "4DE73754-ACF0-4D46-BC38-D07BDF90B497", false, true},
    {4, Phase::Step, "V0004_LockscreenMigration", 1, "1F69B2C7-323E-4578-B10F-9278BFADA635", false, true},
    {4, Phase::Step, "V0004_BingMigration", 1, "B5AB61F3-A2C7-4AE2-9766-35749DE3F5D1", false, true},
    {7, Phase::Step, "V0007_BackgroundMigration", 1, "4F2110DF-060C-4790-A7CB-2DD7E61E9CE3", false, true},
    {7, Phase::Step, "V0007_LockscreenMigration", 1, "591CB2BC-BF8B-4C8C-AB13-13536B29931A", false, true},
    {7, Phase::Step, "V0007_BingMigration", 1, "49F9B246-8869-4CF4-A350-63FA18D6C843", false, true},
    {8, Phase::Step, "V0008_TasksMigration", 0, "D3E5114C-9CFC-4DAC-8CA4-D167AFA2B266", false, false},
    {11, Phase::Step, "V0011_BackgroundMigration", 0, "A6A73A12-06AF-47C6-B8C2-5B12AA31C8BE", false, true},
    {11, Phase::Step, "V0011_LockscreenMigration", 0, "43152399-66A0-40DA-A9C4-B33691ED66E8", false, true},
    {12, Phase::Step, "V0012_PageStateMigration", 0, "EDE6AEF0-D881-4CBC-927E-A1665E7632C7", false, true},
    {12, Phase::Step, "V0012_BingMigration", 0, "D0527177-1370-4360-97AB-932D11FF9C99", false, true},
    {13, Phase::Step, "V0013_BackgroundMigration", 1, "903B6493-EFA7-4DEC-B24F-63273FD064F3", false, true},
    {13, Phase::Step, "V0013_LockscreenMigration", 1, "BCE2BA9D-CE82-46C5-8A31-9FDCC5AADAAB", false, true},
    {13, Phase::Step, "V0013_BingMigration", 1, "22D56E35-9EEE-48E6-8181-7654FE07859B", false, true},
    {14, Phase::Step, "V0014_TasksMigration", 0, "14A757F2-87ED-49B6-92DE-305B80AB490E", false, false},
    {15, Phase::Step, "V0015_GeneralMigration", 0, "93C1537C-D171-4E6A-A3EC-98BE6CE7D2C2", false, false},
    {15, Phase::Step, "V0015_BackgroundMigration", 1, "6DAA6E03-F850-461C-8DB6-FA68E5883C95", false, true},
    {15, Phase::Step, "V0015_LockscreenMigration", 1, "EBA538CD-E260-4643-ACCE-E49660543B57", false, true},
    {15, Phase::Step, "V0015_WinSpotlightMigration", 1, "91FE61DB-202E-4DF9-B381-32F3DD746A21", false, true},
    {16, Phase::Pre, "V0016_PreMigration", 1, "79201312-8A92-4BEB-B0C2-E5A66AC4DA53", false, false},
    {19, Phase::Step, "V0019_BackgroundMigration", 2, "4EEFC3AD-B65A-4F76-9BBC-ABAB9CAFD3E2", false, true},
    {19, Phase::Step, "V0019_LockscreenMigration", 2, "E1BD178C-ED0F-4B7E-AB91-451ED5C87355", false, true},
    {19, Phase::Step, "V0019_WinSpotlightMigration", 2, "D8CC0A1A-EEC7-46D5-ADB1-E897920ED8B7", false, true},
    {21, Phase::Pre, "V0021_PreMigration", 0, "D16ACF99-3B38-48B9-9085-34C052B694D5", false, false},
    {21, Phase::Step, "V0021_WinSpotlightMigration", 2, "06266220-4F1D-4CC6-B1F8-3397349D3634", false, true},
    {21, Phase::Step, "V0021_BackgroundMigration", 2, "86CA320B-12E3-4BCA-957C-0C3ED305570F", false, true},
    {21, Phase::Step, "V0021_LockscreenMigration", 2, "EC095C03-59C1-466E-8A95-BD370ED4A256", false, true},
    {21, Phase::Post, "V0021_PostMigration", 9, "C387E340-64DC-4EFD-9234-7E605AF8B554", false, true},
    {22, Phase::Step, "V0022_WinSpotlightMigration", 1, "D06CECEC-F884-43FD-BDBB-98EF2C2802C0", true, false},
    {23, Phase::Step, "V0023_WinSpotlightMigration", 1, "108746B1-05BE-4C19-A6D5-0969B56A27BA", false, true},
    {24, Phase::Pre, "V0024_PreMigration", 0, "7DD7578F-50F1-4265-A7BD-8254128321AC", false, false},
    {25, Phase::Post, "V0025_PostMigration", 4, "C7DE8B0A-D63D-4BAC-AC24-B933CEAACC82", false, false},
    {27, Phase::Step, "V0027_NetworkMigration", 0, "6683DC94-E815-4609-A16C-F346662E5AD8", false, true},
    {27, Phase::Step, "V0027_BackgroundMigration", 0, "B7D16C13-0F4F-4EDE-B6A6-1F45ABEC7E72", false, true},
    {27, Phase::Step, "V0027_LockscreenMigration", 0, "BC866669-303B-4B44-8B02-5B27EEAF9588", false, true},
    {28, Phase::Post, "V0028_PostMigration", 2, "2F2CF339-E840-436A-A258-E256B1BD88DB", false, true},
    {29, Phase::Step, "V0029_BackgroundMigration", 0, "B26873DB-E6F5-4E0F-BA5A-08E47765B6BF", false, false},
    {29, Phase::Step, "V0029_LockscreenMigration", 0, "D25C8B4A-DAE1-450F-A8AB-48B0FF00DE62", false, false},
    {30, Phase::Step, "V0030_BingMigration", 0, "9B4B7159-5E9B-4311-AA32-D6C5DE5298A2", false, true},
    {30, Phase::Step, "V0030_WinSpotlightMigration", 0, "E0F51B46-6E99-41C1-AE67-83BC553FA852", false, true},
    {32, Phase::Step, "V0032_BackgroundMigration", 1, "1DED85C3-D058-466E-A496-2997ED1E68A9", false, true},
    {32, Phase::Step, "V0032_LockscreenMigration", 1, "15548FFF-3D64-434B-BB09-8DF3D37D5E41", false, true},
    {34, Phase::Step, "V0034_BackgroundMigration", 2, "E56A99B8-CE56-4F5B-8786-AB8BD84E3E8F", false, true},
    {34, Phase::Step, "V0034_LockscreenMigration", 2, "354FD184-CCB2-47C1-9A23-CEC1E46E3EFA", false, true},
    {35, Phase::Step, "V0035_PageStateMigration", 0, "5B2503FA-D35C-4CE7-BDBA-EED98C013D50", false, true},
    {37, Phase::Step, "V0037_BackgroundMigration", 0, "22CA9CD4-7C37-4630-926B-F1644C1C199E", false, false},
    {37, Phase::Step, "V0037_LockscreenMigration", 0, "E3508FA1-1092-40EB-B4D8-E57815379FC5", false, false},
    {37, Phase::Step, "V0037_BingMigration", 0, "CDF46707-8BEB-4358-9B43-30DF04A26C43", false, false},
    {37, Phase::Step, "V0037_WinSpotlightMigration", 0, "C9D36896-1303-4DAD-B947-8A80917DB861", false, false},
    {37, Phase::Step, "V0037_NetworkMigration", 0, "304DE744-7D02-4BB1-8138-AA6C9AE6E017", false, false},
    {38, Phase::Step, "V0038_WinSpotlightMigration", 0, "57016BA1-053B-4ADE-ACB0-418497E2E597", false, true},
    {38, Phase::Step, "V0038_BackgroundMigration", 0, "E57CBEEC-2107-41E4-A487-18710865545E", false, true},
    {38, Phase::Step, "V0038_LockscreenMigration", 0, "16AC0B41-8124-462E-B643-182882321253", false, true},
    {40, Phase::Step, "V0040_BackgroundTasksMigration", 1, "38011EF3-9561-4D42-BE04-25E4B6D2C55D", true, false},
    {41, Phase::Step, "V0041_PicturesDataMigration", 1, "EF2703F7-88B0-4F9B-9DC7-425300A4DF09", true, false},
    {42, Phase::Step, "V0042_FeedbackDataMigration", 1, "79679444-a462-4d85-84af-ee25b36ce9a2", true, false},
    {43, Phase::Step, "V0043_PicturesDataMigration", 1, "B85F9854-0263-4D95-AE6B-A78B75C52EEF", true, false},
    {44, Phase::Step, "V0044_PicturesDataMigration", 1, "2CADD3E7-0B33-458E-A84D-43EEFC781A44", true, false},
    {45, Phase::Step, "V0045_BingMigration", 1, "19EC1586-3AD1-45AE-929F-098472BA5926", true, false},
};

// A step class with any name, to try the naming rule and the flattening.
class NamedStep final : public AppDataMigrationStepBase {
public:
    explicit NamedStep(const QString& className) : AppDataMigrationStepBase(className) {}
    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("4DE73754-ACF0-4D46-BC38-D07BDF90B497"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t) override { co_return; }
    using AppDataMigrationStepBase::FlattenCompositeValue;
};

class NamedVersion final : public AppDataMigrationBase {
public:
    explicit NamedVersion(const QString& className) : AppDataMigrationBase(className, nullptr, {}, nullptr) {}
};

} // namespace

TEST(MigrationRegistry, HoldsEveryVersionAndStepOfTheTable) {
    const MigrationList registry = CreateRegistry();
    std::vector<int> versions;
    std::size_t row = 0;
    for (const auto& migration : registry) {
        versions.push_back(migration->AppVersion());
        std::vector<std::pair<Phase, IAppDataMigrationStep*>> placed;
        if (migration->PreStep()) placed.emplace_back(Phase::Pre, migration->PreStep());
        for (auto* step : migration->Steps()) placed.emplace_back(Phase::Step, step);
        if (migration->PostStep()) placed.emplace_back(Phase::Post, migration->PostStep());
        for (const auto& [phase, step] : placed) {
            ASSERT_LT(row, std::size(kRows)) << "a step more than the table has";
            const Row& want = kRows[row++];
            SCOPED_TRACE(want.step);
            const QString name = QString::fromLatin1(want.step);
            EXPECT_EQ(migration->AppVersion(), want.version);
            EXPECT_EQ(phase, want.phase);
            EXPECT_EQ(step->AppVersion(), want.version);
            EXPECT_EQ(step->Name(), name.mid(name.indexOf('_') + 1));
            EXPECT_EQ(step->Revision(), want.revision);
            EXPECT_EQ(step->Identifier(), QUuid::fromString(QString::fromLatin1(want.identifier)));
            const auto* base = dynamic_cast<const AppDataMigrationStepBase*>(step);
            ASSERT_TRUE(base && base->Kind());
            EXPECT_EQ(base->Kind()->HasOwnRecovery(), want.ownRecovery);
            EXPECT_EQ(base->Kind()->HasOwnLoggingData(), want.ownLogging);
        }
    }
    EXPECT_EQ(row, std::size(kRows));
    EXPECT_EQ(versions, (std::vector<int>{2,  4,  7,  8,  11, 12, 13, 14, 15, 16, 19, 21, 22, 23, 24, 25,
                                          27, 28, 29, 30, 32, 34, 35, 37, 38, 40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(DataMigrationEngine().Migrations().size(), registry.size());
}

TEST(MigrationRegistry, OnlyStepsWithTheirOwnRecoveryRecover) {
    const MigrationList registry = CreateRegistry();
    std::size_t row = 0;
    for (const auto& migration : registry) {
        std::vector<IAppDataMigrationStep*> steps;
        if (migration->PreStep()) steps.push_back(migration->PreStep());
        for (auto* step : migration->Steps()) steps.push_back(step);
        if (migration->PostStep()) steps.push_back(migration->PostStep());
        for (auto* step : steps) {
            const Row& want = kRows[row++];
            SCOPED_TRACE(want.step);
            std::exception_ptr failure;
            try {
                Platform::WaitFor(step->MigrateRecoveryAsync());
            } catch (...) {
                failure = std::current_exception();
            }
            // An own recovery completes; the default one fails as not implemented.
            EXPECT_EQ(!failure, want.ownRecovery);
            EXPECT_EQ(Core::Extensions::IsFailureOf<Platform::NotImplementedException>(failure), !want.ownRecovery);
        }
    }
}

TEST(MigrationRegistry, ClassNamesGiveVersionAndNameOrAreRefused) {
    struct Case {
        const char* className;
        bool version;   // a version class, else a step class
        int appVersion; // -1: refused
        const char* name;
    };
    const Case cases[] = {
        {"V0016_PreMigration", false, 16, "PreMigration"},
        {"V0004_BackgroundMigration", false, 4, "BackgroundMigration"},
        {"V7_Some_Thing2", false, 7, "Some_Thing2"},
        {"V0004BackgroundMigration", false, -1, ""},
        {"X0004_BackgroundMigration", false, -1, ""},
        {"V_BackgroundMigration", false, -1, ""},
        {"V0004_", false, -1, ""},
        {"V0004_Background Migration", false, -1, ""},
        {"v0004_BackgroundMigration", false, -1, ""},
        {"V99999999999_Overflow", false, -1, ""},
        {"V0045", true, 45, ""},
        {"V2", true, 2, ""},
        {"V0045a", true, -1, ""},
        {"Version45", true, -1, ""},
        {"V0004_BackgroundMigration", true, -1, ""},
        {"", true, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        const QString className = QString::fromLatin1(c.className);
        try {
            if (c.version) {
                NamedVersion v(className);
                EXPECT_EQ(v.AppVersion(), c.appVersion);
                EXPECT_TRUE(v.Steps().empty());
                EXPECT_FALSE(v.PreStep());
                EXPECT_FALSE(v.PostStep());
            } else {
                NamedStep s(className);
                EXPECT_EQ(s.AppVersion(), c.appVersion);
                EXPECT_EQ(s.Name(), QString::fromLatin1(c.name));
                EXPECT_EQ(s.Revision(), 0);
                EXPECT_FALSE(s.Kind());
            }
            EXPECT_NE(c.appVersion, -1) << "accepted";
        } catch (const Platform::FormatException& e) {
            EXPECT_EQ(c.appVersion, -1) << "refused";
            EXPECT_EQ(e.Message(), QStringLiteral("Incorrectly named %1 object \"%2\"")
                                       .arg(c.version ? "IAppDataMigration" : "IAppDataMigrationStep", className));
        }
    }
}

TEST(MigrationRegistry, AStepWithoutItsOwnPartsKeepsTheDefaults) {
    NamedStep step("V0001_Plain");
    EXPECT_TRUE(step.GetLoggingData().empty());
    EXPECT_THROW(Platform::WaitFor(step.MigrateRecoveryAsync()), Platform::NotImplementedException);
}

TEST(MigrationRegistry, FlattenedCompositesNameEachEntryAfterThePrefix) {
    using Platform::CompositeValue;
    using Platform::SettingsValue;
    const CompositeValue picture{{"PictureUri", QString("ms-appdata:///local/Bing/a.jpg")},
                                 {"PictureType", std::int32_t(0)},
                                 {"IsCurrent", true},
                                 {"Title", SettingsValue()}};
    struct Case {
        const char* name;
        std::optional<CompositeValue> composite;
        QString prefix;
        LoggingData expected;
    };
    const std::vector<Case> cases = {
        {"prefix",
         picture,
         "CurrentImage",
         {{"CurrentImage.PictureUri", "ms-appdata:///local/Bing/a.jpg"},
          {"CurrentImage.PictureType", "0"},
          {"CurrentImage.IsCurrent", "True"},
          {"CurrentImage.Title", QString()}}},
        {"empty prefix: the identifier's head",
         CompositeValue{{"PictureUri", QString("a")}, {"PictureType", std::int32_t(1)}},
         "",
         {{"4de73754.PictureUri", "a"}, {"4de73754.PictureType", "1"}}},
        {"null prefix", CompositeValue{{"PictureUri", QString("a")}}, QString(), {{"4de73754.PictureUri", "a"}}},
        {"missing composite", std::nullopt, "CurrentImage", {}},
        {"empty composite", CompositeValue{}, "CurrentImage", {}},
    };
    NamedStep step("V0004_BackgroundMigration");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoggingData flat = step.FlattenCompositeValue(c.composite, c.prefix);
        EXPECT_EQ(flat.keys(), c.expected.keys());
        EXPECT_EQ(flat, c.expected);
        for (const auto& [key, value] : flat)
            EXPECT_EQ(value.isNull(), c.expected.at(key).isNull()) << key.toStdString();
    }
}
