#include "data/migration/steps/StepKinds.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Storage/StorageItems.h"

#include <QDir>

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0042_FeedbackDataMigration final : public AppDataMigrationStepBase {
public:
    V0042_FeedbackDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0042_FeedbackDataMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("79679444-a462-4d85-84af-ee25b36ce9a2"));
    }
    std::int32_t Revision() const override { return 1; }
    // The old release's feedback folder goes with all it holds. A missing
    // folder is the usual case; any other failure is the step's.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        const QString path = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("Feedback"));
        Platform::Storage::StorageFolderPtr folder;
        try {
            auto opening = Platform::Storage::StorageFolder::GetFolderFromPathAsync(path);
            folder = co_await std::move(opening);
        } catch (const Platform::FileNotFoundException&) {
            co_return;
        } catch (const Platform::Storage::DirectoryNotFoundException&) {
            co_return;
        }
        auto deletion = folder->DeleteAsync(Platform::Storage::StorageDeleteOption::PermanentDelete);
        co_await deletion;
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0042_FeedbackDataMigration() { return StepKind::Of<Steps::V0042_FeedbackDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
