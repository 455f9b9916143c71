#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureFormat.h"

namespace Quorvel::BrightmereApp::Models {

// What QML sees of an option: its text and its key. Options are plain
// objects: they never change after their list is filled, and two are equal
// only when they are the same object.
class ComboBoxItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Options are made by their view models.")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariant key READ keyValue CONSTANT)
public:
    using QObject::QObject;
    QString name() const { return name_; }
    virtual QVariant keyValue() const = 0;

protected:
    QString name_;
};

template <typename T>
class ComboBoxItemBase : public ComboBoxItem {
public:
    ComboBoxItemBase(T key, QString name, QObject* parent = nullptr) : ComboBoxItem(parent), key_(std::move(key)) {
        name_ = std::move(name);
    }

    const T& Key() const { return key_; }
    void SetKey(T key) { key_ = std::move(key); }
    const QString& Name() const { return name_; }
    void SetName(QString name) { name_ = std::move(name); }

    QVariant keyValue() const override {
        if constexpr (std::is_enum_v<T>) return QVariant::fromValue(static_cast<int>(key_));
        else return QVariant::fromValue(key_);
    }

protected:
    // For the subclasses that make the name from the key.
    explicit ComboBoxItemBase(T key, QObject* parent = nullptr) : ComboBoxItem(parent), key_(std::move(key)) {}

private:
    T key_;
};

using PictureSourceComboBoxItem = ComboBoxItemBase<Data::Pictures::PictureSourceOption>;
using PictureFitComboBoxItem = ComboBoxItemBase<Data::Pictures::PictureFitOption>;
using SlideshowTimingComboBoxItem = ComboBoxItemBase<Data::Enums::SlideshowTimingOption>;
using PictureChangeTimingComboBoxItem = ComboBoxItemBase<Data::Enums::PictureChangeTimingOption>;
using TimeAlertComboBoxItem = ComboBoxItemBase<Data::Enums::TimeAlertOption>;
using BingRegionalSourceComboBoxItem = ComboBoxItemBase<Data::Pictures::BingRegionalSource>;

// A picture quality of the daily archive; its name comes from the format.
class PictureResolutionComboBoxItem : public ComboBoxItemBase<Data::Pictures::PictureFormat> {
public:
    explicit PictureResolutionComboBoxItem(Data::Pictures::PictureFormat format, QObject* parent = nullptr);
    QVariant keyValue() const override { return Key().Key(); }
    static QString GetName(const Data::Pictures::PictureFormat& format);
};

// An interface language by its tag; the empty tag is the system's language.
class AppLanguageComboBoxItem : public ComboBoxItemBase<QString> {
public:
    explicit AppLanguageComboBoxItem(QString languageTag, QObject* parent = nullptr);
    // The language's name as the user reads it ("English (United States)").
    static QString DisplayName(const QString& languageTag);
};

} // namespace Quorvel::BrightmereApp::Models
