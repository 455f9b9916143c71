/*
 * Gives the binding tests two view models whose setters hand the field, the new value and the
 * property name to BindableBase::SetProperty. One can hold the other as its child, so nested paths
 * can be bound as well.
 */
#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"

// A view model of the binding tests: it counts what the page writes back.
class BindingProbeChild : public Quorvel::BrightmereApp::BindableBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    QString name() const { return name_; }
    void setName(const QString& v) { SetProperty(name_, v, "name"); }
Q_SIGNALS:
    void nameChanged();

private:
    QString name_;
};

class BindingProbeViewModel : public Quorvel::BrightmereApp::BindableBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool flag READ flag WRITE setFlag NOTIFY flagChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(BindingProbeChild* child READ child WRITE setChild NOTIFY childChanged)
    Q_PROPERTY(int flagWrites READ flagWrites NOTIFY flagChanged)
public:
    bool flag() const { return flag_; }
    void setFlag(bool v) {
        // Counted before SetProperty runs, so writing the value that flag already has counts too.
        // The count has no signal of its own and shares flagChanged.
        ++flagWrites_;
        SetProperty(flag_, v, "flag");
    }
    QString text() const { return text_; }
    void setText(const QString& v) { SetProperty(text_, v, "text"); }
    BindingProbeChild* child() const { return child_; }
    void setChild(BindingProbeChild* v) { SetProperty(child_, v, "child"); }
    int flagWrites() const { return flagWrites_; }
Q_SIGNALS:
    void flagChanged();
    void textChanged();
    void childChanged();

private:
    bool flag_ = true;
    QString text_ = QStringLiteral("first");
    // Null until set. This class never deletes it, so the child's owner must keep it alive while
    // it is set here.
    BindingProbeChild* child_ = nullptr;
    int flagWrites_ = 0;
};
