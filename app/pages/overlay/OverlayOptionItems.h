/*
 * Wraps a font style, a font weight or a text alignment as a QObject that QML can show by name and
 * read as a plain int. Value and name are set in the constructor and have no setters, which is
 * what lets the properties be CONSTANT.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/Enums/DataEnums.h"
#include "platform/TextStyle.h"

namespace Quorvel::BrightmereApp::Models {

// The options of the text-overlay lists: a display text and the value.
class FontStyleItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overlay view model.")
    Q_PROPERTY(QString name READ Name CONSTANT)
    // Qt's font style numbers: 0 normal, 1 italic, 2 oblique.
    Q_PROPERTY(int qtStyle READ QtStyle CONSTANT)
public:
    FontStyleItem(Platform::FontStyle key, QObject* parent);
    // The reference points into the item, so it is valid only while the item lives.
    const QString& Name() const { return name_; }
    Platform::FontStyle Key() const { return key_; }
    int QtStyle() const;

private:
    Platform::FontStyle key_;
    QString name_;
};

class FontWeightItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overlay view model.")
    Q_PROPERTY(QString name READ Name CONSTANT)
    Q_PROPERTY(int weight READ WeightNumber CONSTANT)
public:
    FontWeightItem(Platform::FontWeight key, QObject* parent);
    const QString& Name() const { return name_; }
    Platform::FontWeight Key() const { return key_; }
    // Passes the stored number through unchanged, so 400 reaches QML as 400, whereas QtStyle maps
    // its value.
    int WeightNumber() const { return key_.Weight; }

private:
    Platform::FontWeight key_;
    QString name_;
};

class TextAlignmentItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the overlay view model.")
    Q_PROPERTY(QString name READ Name CONSTANT)
    Q_PROPERTY(int key READ KeyValue CONSTANT)
public:
    TextAlignmentItem(Data::Enums::TextAlignment key, QObject* parent);
    const QString& Name() const { return name_; }
    Data::Enums::TextAlignment Key() const { return key_; }
    // Exposes the enumerator's underlying number, so reordering the enum changes the values QML
    // sees.
    int KeyValue() const { return static_cast<int>(key_); }

private:
    Data::Enums::TextAlignment key_;
    QString name_;
};

} // namespace Quorvel::BrightmereApp::Models
