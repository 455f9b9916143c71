#pragma once
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/controls/ActionItem.h"
#include "app/controls/ControlEnums.h"
#include "app/controls/SourceItemList.h"

namespace Quorvel::BrightmereApp::Controls {

// The rules of an album's folder list (AlbumControl.qml shows it): at least
// one folder stays, at most 25, the add action with its folder picker, and
// in a recursive album no folder inside another.
class AlbumController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Quorvel::BrightmereApp::Enums::AlbumMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool isRecursive READ isRecursive WRITE setIsRecursive NOTIFY isRecursiveChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::SourceItemList* sources READ sources WRITE setSources NOTIFY
                   sourcesChanged)
    Q_PROPERTY(QList<QObject*> actions READ actions NOTIFY actionsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // The most folders an album takes.
    static constexpr int MaximumFolders = 25;

    explicit AlbumController(QObject* parent = nullptr);

    Enums::AlbumMode mode() const { return mode_; }
    void setMode(Enums::AlbumMode mode);
    bool isRecursive() const { return isRecursive_; }
    void setIsRecursive(bool value);
    Models::SourceItemList* sources() const { return sources_; }
    void setSources(Models::SourceItemList* sources);
    QList<QObject*> actions() const;
    bool busy() const { return busy_; }

    // The picker, the access token, the duplicate check and the recursive
    // replacement; every failure is told to the user, none passes on.
    QCoro::Task<> OpenAndChooseFolderAsync();
    // In a recursive album, drops every folder that lies inside another.
    void OptimizeSources();

    Q_INVOKABLE void actionClicked(const QString& actionKey);
    Q_INVOKABLE void sourceClicked(Quorvel::BrightmereApp::Models::SourceItem* item);
    Q_INVOKABLE void removeSource(Quorvel::BrightmereApp::Models::SourceItem* item);

Q_SIGNALS:
    void modeChanged();
    void isRecursiveChanged();
    void sourcesChanged();
    void actionsChanged();
    void busyChanged();

private:
    void OnSourcesChanged();
    void UpdateActionsList();
    // Removes the items and gives their tokens back.
    void Drop(const std::vector<Models::SourceItem*>& items);

    Enums::AlbumMode mode_ = Enums::AlbumMode::ReadOnly;
    bool isRecursive_ = false;
    bool busy_ = false;
    QPointer<Models::SourceItemList> sources_;
    QMetaObject::Connection sourcesConnection_;
    QList<Models::ActionItem*> actions_;
};

} // namespace Quorvel::BrightmereApp::Controls
