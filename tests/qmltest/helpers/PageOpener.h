#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Hands a page its navigation parameter as the shell's frame does when it opens it.
class PageOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    Q_INVOKABLE void open(QObject* page, const QVariant& parameter) const;
};
