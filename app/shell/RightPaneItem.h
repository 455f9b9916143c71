#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Models {

// One link of a page's right pane, built by the pages' view models.
class RightPaneItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString icon MEMBER Icon NOTIFY changed)
    Q_PROPERTY(QString hyperlinkTitle MEMBER HyperlinkTitle NOTIFY changed)
    Q_PROPERTY(QUrl hyperlinkUri MEMBER HyperlinkUri NOTIFY changed)
    Q_PROPERTY(QString hyperlinkTag MEMBER HyperlinkTag NOTIFY changed)
public:
    explicit RightPaneItem(QObject* parent = nullptr) : QObject(parent) {}

    QString Icon;
    QString HyperlinkTitle;
    QUrl HyperlinkUri;
    QString HyperlinkTag;

Q_SIGNALS:
    void changed();
};

} // namespace Quorvel::BrightmereApp::Models
