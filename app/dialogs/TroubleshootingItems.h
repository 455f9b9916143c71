/*
 * Declares the two objects the troubleshooting dialog binds to: a row for one health rule, and the
 * sub-results listed under it. Their properties are read-only for QML; C++ changes them through
 * SetState and AppendSubState, and the notify signals tell bindings to read again. Descriptions,
 * glyphs and links are worked out in SetState and cached, so they do not follow later changes of
 * the system by themselves.
 */
#pragma once
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"
#include "core/Health/HealthEnums.h"

namespace Quorvel::BrightmereApp::Models {

// One sub-result of a health rule, as the engine names it.
class HealthRuleSubItem : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the troubleshooting dialog's model.")
    Q_PROPERTY(QString key READ Key CONSTANT)
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(QString stateGlyph READ StateGlyph NOTIFY stateGlyphChanged)
    Q_PROPERTY(QString stateGlyphForeground READ StateGlyphForeground NOTIFY stateGlyphForegroundChanged)
public:
    // The key also serves as the string key of the title. The item starts out as Pending.
    explicit HealthRuleSubItem(const QString& key, QObject* parent = nullptr);

    QString Key() const { return key_; }
    QString Title() const { return title_; }
    Core::Health::HealthState State() const { return state_; }
    // The QML property is an int, so a view that compares it relies on the numeric values of the
    // enumerators.
    int stateValue() const { return static_cast<int>(state_); }
    void SetState(Core::Health::HealthState state);
    QString StateGlyph() const { return stateGlyph_; }
    // The name of the brush the glyph is drawn with (the view maps it to a colour).
    QString StateGlyphForeground() const { return stateGlyphForeground_; }
    // Works the name out from state_ at each call, while StateGlyphForeground returns the one
    // SetState cached.
    QString GetStateGlyphBrush() const;

Q_SIGNALS:
    void stateChanged();
    void stateGlyphChanged();
    void stateGlyphForegroundChanged();

private:
    QString key_;
    // Looked up once, in the constructor; the title property has no notify signal, so it must not
    // change later.
    QString title_;
    Core::Health::HealthState state_ = Core::Health::HealthState::Unknown;
    QString stateGlyph_;
    QString stateGlyphForeground_;
};

// One health rule's row: its state, what it means and where the fix is.
class HealthRuleItem : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the troubleshooting dialog's model.")
    Q_PROPERTY(int rule READ ruleValue CONSTANT)
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(QQmlListProperty<Quorvel::BrightmereApp::Models::HealthRuleSubItem> subStates READ subStates NOTIFY
                   subStatesChanged)
    Q_PROPERTY(QString stateDescription READ StateDescription NOTIFY stateDescriptionChanged)
    Q_PROPERTY(QString specificDescription READ SpecificDescription NOTIFY specificDescriptionChanged)
    Q_PROPERTY(bool hasSpecificDescription READ HasSpecificDescription NOTIFY hasSpecificDescriptionChanged)
    Q_PROPERTY(QString stateGlyph READ StateGlyph NOTIFY stateGlyphChanged)
    Q_PROPERTY(QString stateGlyphForeground READ StateGlyphForeground NOTIFY stateGlyphForegroundChanged)
    Q_PROPERTY(bool hasLink READ HasLink NOTIFY hasLinkChanged)
    Q_PROPERTY(bool hasLink2 READ HasLink2 NOTIFY hasLink2Changed)
    Q_PROPERTY(QString linkText READ LinkText NOTIFY linkTextChanged)
    Q_PROPERTY(QString link2Text READ Link2Text NOTIFY link2TextChanged)
    Q_PROPERTY(QString linkTag READ LinkTag NOTIFY linkTagChanged)
    Q_PROPERTY(QString link2Tag READ Link2Tag NOTIFY link2TagChanged)
    Q_PROPERTY(QUrl link READ Link NOTIFY linkChanged)
    Q_PROPERTY(QUrl link2 READ Link2 NOTIFY link2Changed)
public:
    // Runs SetState(Pending), so the texts and link fields are set before a binding can read them.
    explicit HealthRuleItem(Core::Health::HealthRule rule, QObject* parent = nullptr);

    Core::Health::HealthRule Rule() const { return rule_; }
    int ruleValue() const { return static_cast<int>(rule_); }
    // Looked up again at each call, unlike the sub-item's stored title.
    QString Title() const;
    Core::Health::HealthState State() const { return state_; }
    int stateValue() const { return static_cast<int>(state_); }
    // Recomputes every property below.
    void SetState(Core::Health::HealthState state);

    // Refers to the live list, so the reference is valid only as long as the row.
    const QList<HealthRuleSubItem*>& SubStates() const { return subStates_; }
    QQmlListProperty<HealthRuleSubItem> subStates();
    void AppendSubState(HealthRuleSubItem* item);

    QString StateDescription() const { return stateDescription_; }
    QString SpecificDescription() const { return specificDescription_; }
    bool HasSpecificDescription() const { return hasSpecificDescription_; }
    QString StateGlyph() const { return stateGlyph_; }
    QString StateGlyphForeground() const { return stateGlyphForeground_; }
    bool HasLink() const { return hasLink_; }
    bool HasLink2() const { return hasLink2_; }
    QString LinkText() const { return linkText_; }
    QString Link2Text() const { return link2Text_; }
    QString LinkTag() const { return linkTag_; }
    QString Link2Tag() const { return link2Tag_; }
    QUrl Link() const { return link_; }
    QUrl Link2() const { return link2_; }

    // Returns the text and stores nothing; SetState puts it into stateDescription_.
    QString SetDescription() const;
    // Stores linkText_, linkTag_ and link_ itself but only returns the value meant for hasLink_.
    // Called outside SetState, it would leave that flag at its old value. SetLink2 follows the
    // same pattern.
    bool SetLink();
    bool SetLink2();
    QString GetStateGlyphBrush() const;
    // No address for an empty text, else the text as an absolute address.
    static QUrl CreateUriFromValue(const QString& value);

Q_SIGNALS:
    // Each name that SetProperty is given has a signal here, made of that name plus "Changed"; a
    // new property needs the same pair. subStatesChanged is emitted by AppendSubState directly.
    void stateChanged();
    void subStatesChanged();
    void stateDescriptionChanged();
    void specificDescriptionChanged();
    void hasSpecificDescriptionChanged();
    void stateGlyphChanged();
    void stateGlyphForegroundChanged();
    void hasLinkChanged();
    void hasLink2Changed();
    void linkTextChanged();
    void link2TextChanged();
    void linkTagChanged();
    void link2TagChanged();
    void linkChanged();
    void link2Changed();

private:
    void SetSpecificDescription(const QString& text);
    void SetLinkParts(const QString& text, const QString& tag, const QUrl& link);
    void SetLink2Parts(const QString& text, const QString& tag, const QUrl& link);

    Core::Health::HealthRule rule_;
    Core::Health::HealthState state_ = Core::Health::HealthState::Unknown;
    // Plain pointers to children of this object, which deletes them. An item deleted elsewhere
    // would leave a dangling entry, as nothing here takes it out of the list.
    QList<HealthRuleSubItem*> subStates_;
    QString stateDescription_;
    QString specificDescription_;
    bool hasSpecificDescription_ = false;
    QString stateGlyph_;
    QString stateGlyphForeground_;
    bool hasLink_ = false;
    bool hasLink2_ = false;
    // At most one of linkTag_ and link_ is filled at a time, since SetLink reads an address only
    // when there is no tag. link2Tag_ stays empty in both outcomes of SetLink2.
    QString linkText_, link2Text_, linkTag_, link2Tag_;
    QUrl link_, link2_;
};

} // namespace Quorvel::BrightmereApp::Models
