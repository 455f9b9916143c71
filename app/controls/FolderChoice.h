#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Controls {

// A folder the user picked and the access token it is kept under.
struct PickedFolder {
    Platform::Storage::StorageFolderPtr Folder;
    QString Token;
};

// What the album and the auto-save row have in common when the user picks a
// folder: the picker, the token, and what the user is told when the folder
// cannot be kept.
struct FolderChoiceOptions {
    QString CommitButtonTextKey; // a key of the view's texts
    bool NoRightsMessageHasTitle = true;
    QString Category; // the usage category of the no-rights answer
};

class FolderChoice {
public:
    // None when the user cancelled or the folder cannot be kept; both are
    // told to the usage log (and the second to the user) here.
    static QCoro::Task<std::optional<PickedFolder>> PickAsync(QObject* context, FolderChoiceOptions options);
    // Gives a token back unless the settings still use it more than `uses` times.
    static void Release(const QString& token, int uses);
    // The generic failure message and its usage action.
    static QCoro::Task<> ReportUnexpectedAsync(const QString& category);
};

} // namespace Quorvel::BrightmereApp::Controls
