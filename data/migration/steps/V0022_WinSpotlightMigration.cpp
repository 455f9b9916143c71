#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0022_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0022_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0022_WinSpotlightMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("D06CECEC-F884-43FD-BDBB-98EF2C2802C0"));
    }
    std::int32_t Revision() const override { return 1; }
    // Names with ".." lose a dot there. A name already taken stops the step
    // (the file keeps its name, and so do the files after it).
    QCoro::Task<> MigrateAsync(std::uint32_t fromVersion) override {
        if (fromVersion == 0) co_return;
        auto opening = LocalSubfolderAsync(QStringLiteral("WinSpotlight"));
        auto folder = co_await std::move(opening);
        if (!folder) co_return;
        auto query = folder->QueryFilesAsync(FileTypes());
        const auto files = co_await std::move(query);
        for (const auto& file : files) {
            const QString name = file->Name();
            if (!name.contains(QStringLiteral(".."))) continue;
            QString shorter = name;
            shorter.replace(QStringLiteral(".."), QStringLiteral("."));
            auto renaming = file->RenameAsync(shorter);
            co_await renaming;
        }
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }

private:
    static const QStringList& FileTypes() {
        static const QStringList types = {QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg")};
        return types;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0022_WinSpotlightMigration() { return StepKind::Of<Steps::V0022_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
