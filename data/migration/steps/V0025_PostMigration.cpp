/*
 * Finds a custom picture file for the desktop and one for the lock screen in the local folder, and
 * makes each the current local picture of its target. Adopt does the same work for both: find the
 * file, create a picture, copy it into the cache, store it in the target's settings, then delete
 * the loose file. A failed copy is reported without stopping the run and keeps the file; a failed
 * deletion is only logged.
 */
#include "core/Storage/StorageHelper.h"
#include "core/Storage/WindowsFile.h"
#include "data/DataLog.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings.h"
#include "data/Settings/IGeneralSettingsContainer.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "data/migration/DataMigrationEngine.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0025_PostMigration final : public AppDataMigrationStepBase {
public:
    V0025_PostMigration() : AppDataMigrationStepBase(QStringLiteral("V0025_PostMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("C7DE8B0A-D63D-4BAC-AC24-B933CEAACC82"));
    }
    std::int32_t Revision() const override { return 4; }
    // An old release left the targets' custom pictures as loose files in the
    // local folder: each becomes its target's current local picture.
    QCoro::Task<> MigrateAsync(std::uint32_t fromVersion) override {
        // At version 0 the step ends before the local folder is even opened.
        if (fromVersion == 0) co_return;
        QCoro::Task<> desktop =
            Adopt(QStringLiteral("custom-wallpaper."), Enums::PersonalizationTarget::Background, fromVersion);
        // The desktop picture is finished before the lock screen is started. An exception that
        // leaves the first Adopt also keeps the second from running.
        co_await desktop;
        QCoro::Task<> lockscreen =
            Adopt(QStringLiteral("custom-lockscreen."), Enums::PersonalizationTarget::Lockscreen, fromVersion);
        co_await lockscreen;
    }

private:
    // The prefix is taken by value because a coroutine keeps its parameters in its own frame; a
    // reference to the caller's temporary could dangle after the first suspension.
    QCoro::Task<> Adopt(QString prefix, Enums::PersonalizationTarget target, std::uint32_t fromVersion) {
        auto opening = LocalFolderAsync();
        auto local = co_await std::move(opening);
        if (!local) throw Platform::IOException(QStringLiteral("The local folder cannot be opened."));
        auto listing = local->GetFilesAsync();
        const auto files = co_await std::move(listing);
        Platform::Storage::StorageFilePtr found;
        // The first match in listing order wins and further matches stay untouched. Case is
        // ignored and the dot is part of the prefix: "Custom-Wallpaper.JPG" matches
        // "custom-wallpaper.", but "custom-wallpaper2.jpg" does not.
        for (const auto& file : files)
            if (file->Name().startsWith(prefix, Qt::CaseInsensitive)) {
                found = file;
                break;
            }
        // No such file is the normal case of a user without a custom picture, not an error.
        if (!found) co_return;
        auto picture = Pictures::PictureLoader::CreateLocalPicture(
            found, Settings::GeneralSettingsContainer()->DisplaySize(), target);
        // This throws before the settings or the file are touched, so both stay as they were.
        if (!picture) throw Platform::InvalidOperationException(QStringLiteral("No picture for ") + found->Name());
        // The file is the only copy of the user's picture: it goes only once
        // the cache holds it.
        bool copied = false;
        std::exception_ptr failure;
        try {
            auto copy = picture->InitializeLocalCacheAsync(std::make_shared<Core::Storage::WindowsFile>(found), true);
            // The result is tested as well as the exception: a copy that returns an empty or false
            // result without throwing also counts as not copied.
            copied = static_cast<bool>(co_await std::move(copy));
        } catch (...) {
            // The exception is kept, not rethrown, because the picture must still be set below
            // before the failure is reported.
            failure = std::current_exception();
        }
        auto* container =
            target == Enums::PersonalizationTarget::Background
                ? static_cast<Containers::ITargetSettingsContainer*>(Settings::BackgroundSettingsContainer())
                : static_cast<Containers::ITargetSettingsContainer*>(Settings::LockscreenSettingsContainer());
        // This happens whether or not the copy succeeded, so a failed copy still leaves the target
        // with its picture set.
        container->SetCurrentLocalImage(picture);
        if (!copied) {
            // The run goes on with the file kept where it is; the report tells why.
            if (!failure)
                failure = std::make_exception_ptr(Platform::IOException(
                    QStringLiteral("\"%1\" could not be copied into the picture cache; it stays in the local folder.")
                        .arg(found->Name())));
            // By now failure is never null: it holds either the caught exception or the one made
            // just above. Returning after the report skips the deletion.
            DataMigrationEngine::ReportStepGoesOn(failure, *this, fromVersion);
            co_return;
        }
        try {
            auto deletion = Core::Helpers::StorageHelper::TryDeleteItemAsync(
                found, Platform::Storage::StorageDeleteOption::PermanentDelete, true);
            co_await deletion;
        } catch (...) {
            // A file left behind is adopted again by no later run; it only takes room.
            qCWarning(lcMigration).noquote()
                << QStringLiteral("\"%1\" is in the picture cache and stays in the local folder too:").arg(found->Name())
                << Platform::ToException(std::current_exception())->Message();
        }
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0025_PostMigration() { return StepKind::Of<Steps::V0025_PostMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
