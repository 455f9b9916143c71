#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the store holds under a key, read as the next process would: from the
// part of the container that its roaming choice uses, with no view model or
// container getter in between. Also the default locale a page made next reads.
class StoredSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    ~StoredSettings() override;

    // The stored value (a time span in minutes), or undefined when the key is
    // missing; `part` "roaming" or "local" reads that part instead.
    Q_INVOKABLE QVariant value(const QString& container, const QString& key, const QString& part = {}) const;
    // Stores a value under the key as another process would, as `type` says:
    // "bool", "int" (32 bits), "double" or "text"; `part` as for value().
    Q_INVOKABLE void setValue(const QString& container, const QString& key, const QVariant& value,
                              const QString& type, const QString& part = {}) const;
    // Every key of both parts of the container with its value as text
    // ("local:Key", "roaming:Key"), to tell whether anything was written.
    Q_INVOKABLE QVariantMap values(const QString& container) const;
    // The locale controls made from now on take; "" (or this object going)
    // brings back the one before the first change.
    Q_INVOKABLE void useLocale(const QString& name);

private:
    QVariant savedLocale_;
};
