#pragma once
#include <QList>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"
#include "app/shell/RightPaneItem.h"

namespace Quorvel::BrightmereApp::Controls {

// The width the page body lays its content out in.
class InnerPageControlModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the inner page control.")
    Q_PROPERTY(double actualWidth READ ActualWidth NOTIFY actualWidthChanged)
public:
    explicit InnerPageControlModel(QObject* parent = nullptr) : BindableBase(parent) {}
    double ActualWidth() const { return actualWidth_; }
    void SetActualWidth(double value) { SetProperty(actualWidth_, value, "actualWidth"); }
Q_SIGNALS:
    void actualWidthChanged();

private:
    double actualWidth_ = 0.0;
};

// The body of a settings page: its scrolling content and a right pane of
// links whose clicks are recorded.
class InnerPageControl : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(InnerPageControlCore)
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(QQmlListProperty<Quorvel::BrightmereApp::Models::RightPaneItem> rightPaneItems READ rightPaneItemList
                   NOTIFY rightPaneItemsChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Controls::InnerPageControlModel* model READ Model CONSTANT)
public:
    explicit InnerPageControl(QQuickItem* parent = nullptr);

    const QString& Title() const { return title_; }
    void SetTitle(const QString& value);
    const QList<Models::RightPaneItem*>& RightPaneItems() const { return items_; }
    void SetRightPaneItems(const QList<Models::RightPaneItem*>& items);
    QQmlListProperty<Models::RightPaneItem> rightPaneItemList();
    InnerPageControlModel* Model() const { return model_; }

    // A link of the right pane was clicked; its tag, or none.
    Q_INVOKABLE void hyperlinkClicked(const QVariant& tag);

Q_SIGNALS:
    void titleChanged();
    void rightPaneItemsChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QString title_ = QStringLiteral("Title");
    QList<Models::RightPaneItem*> items_;
    InnerPageControlModel* model_;
};

} // namespace Quorvel::BrightmereApp::Controls
