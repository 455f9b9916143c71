/*
 * Turns a health rule and its current state into what the troubleshooting dialog shows for it:
 * texts, glyphs, brush names and up to two links. SetState drives both types: it stores the new
 * state first, and the brush, description and link helpers then work from that stored state. For a
 * failed network rule a row also looks at its sub-items and, if needed, at the live connection.
 * Texts are looked up under keys built from the rule and state names, so a new rule or state needs
 * matching string entries.
 */
#include "app/dialogs/TroubleshootingItems.h"

#include "app/helpers/HelpPage.h"

#include "core/Device/Device.h"
#include "core/Resources/LocalizedStrings.h"
#include "tasks/Helpers/TasksHelper.h"

namespace Quorvel::BrightmereApp::Models {

namespace {

using Core::Health::HealthRule;
using Core::Health::HealthState;
using Core::Health::ToString;

QString Text(const QString& key) { return Core::Resources::LocalizedStrings::Get(key); }

// NotApplicable shares the glyph of Good, so a rule that does not apply looks like one that
// passed. A state without a case of its own, such as Unknown, gets the default glyph.
QString RuleGlyph(HealthState state) {
    switch (state) {
    case HealthState::Pending: return QStringLiteral("\uE2AD");
    case HealthState::InProgress: return QStringLiteral("\uEDAB");
    case HealthState::NotApplicable:
    case HealthState::Good: return QStringLiteral("\uEC61");
    case HealthState::Bad: return QStringLiteral("\uEB90");
    case HealthState::Warning: return QStringLiteral("\uF736");
    default: return QStringLiteral("\uF136");
    }
}

// Coarser than RuleGlyph: InProgress looks like Pending, and Warning has no case, so it falls to
// the default glyph. Brush matches this by giving a sub-item's Warning the unknown brush.
QString SubGlyph(HealthState state) {
    switch (state) {
    case HealthState::Pending:
    case HealthState::InProgress: return QStringLiteral("\uE10C");
    case HealthState::NotApplicable:
    case HealthState::Good: return QStringLiteral("\uE0E7");
    case HealthState::Bad: return QStringLiteral("\uE106");
    default: return QStringLiteral("\uF126");
    }
}

QString Brush(HealthState state, bool subItem) {
    switch (state) {
    case HealthState::Pending:
    case HealthState::InProgress: return QStringLiteral("TextControlForeground");
    case HealthState::NotApplicable:
    case HealthState::Good: return QStringLiteral("SuccessColorBrush");
    case HealthState::Bad: return QStringLiteral("ErrorColorBrush");
    case HealthState::Warning: return subItem ? QStringLiteral("UnknownColorBrush") : QStringLiteral("WarningColorBrush");
    default: return QStringLiteral("UnknownColorBrush");
    }
}

// The network itself is usable: an internet profile that reaches somewhere
// and is neither a limited cellular nor otherwise limited connection.
bool NetworkIsUsable() {
    const auto profile = Core::Device::GetInternetConnectionProfile();
    if (!profile) return false;
    if (Core::Device::TryGetNetworkConnectivityLevel(&*profile) ==
        Core::Device::ConnectivityLevel::None)
        return false;
    return !Core::Device::HasLimitedCellularNetwork(*profile) && !Core::Device::HasLimitedNetwork();
}

} // namespace

// A null key is swapped for an empty string for the title lookup only; key_ keeps what was passed.
// The SetState call gives the glyph and brush their first values.
HealthRuleSubItem::HealthRuleSubItem(const QString& key, QObject* parent)
    : BindableBase(parent), key_(key), title_(Text(key.isNull() ? QString(QLatin1String("")) : key)) {
    SetState(HealthState::Pending);
}

void HealthRuleSubItem::SetState(HealthState state) {
    // GetStateGlyphBrush reads state_, so the state has to be stored before the brush is worked
    // out.
    SetProperty(state_, state, "state");
    SetProperty(stateGlyph_, SubGlyph(state), "stateGlyph");
    SetProperty(stateGlyphForeground_, GetStateGlyphBrush(), "stateGlyphForeground");
}

QString HealthRuleSubItem::GetStateGlyphBrush() const { return Brush(state_, true); }

HealthRuleItem::HealthRuleItem(HealthRule rule, QObject* parent) : BindableBase(parent), rule_(rule) {
    SetState(HealthState::Pending);
}

QString HealthRuleItem::Title() const { return Text(QStringLiteral("HealthRule_Title_%1").arg(ToString(rule_))); }

void HealthRuleItem::SetState(HealthState state) {
    // Must come first: SetDescription, GetStateGlyphBrush, SetLink and SetLink2 read state_ and
    // would otherwise answer for the previous state. Passing the same state again still
    // re-evaluates the description and the links.
    SetProperty(state_, state, "state");
    SetProperty(stateDescription_, SetDescription(), "stateDescription");
    SetSpecificDescription(Text(QStringLiteral("HealthRule_State_%1_%2").arg(ToString(state), ToString(rule_))));
    SetProperty(stateGlyph_, RuleGlyph(state), "stateGlyph");
    SetProperty(stateGlyphForeground_, GetStateGlyphBrush(), "stateGlyphForeground");
    // SetLink fills the text, tag and address while this argument is evaluated, so they are in
    // place before hasLink_ changes. SetLink2 works the same way for the second link.
    SetProperty(hasLink_, SetLink(), "hasLink");
    SetProperty(hasLink2_, SetLink2(), "hasLink2");
}

// Gives QML a view straight onto subStates_, without a copy. Only the count and at functions are
// supplied, so QML can read the list but not append to it or clear it.
QQmlListProperty<HealthRuleSubItem> HealthRuleItem::subStates() {
    return QQmlListProperty<HealthRuleSubItem>(
        this, &subStates_, [](QQmlListProperty<HealthRuleSubItem>* p) { return static_cast<QList<HealthRuleSubItem*>*>(p->data)->size(); },
        [](QQmlListProperty<HealthRuleSubItem>* p, qsizetype i) {
            return static_cast<QList<HealthRuleSubItem*>*>(p->data)->at(i);
        });
}

// Takes ownership: the row becomes the item's parent and deletes it with itself. The item must not
// be null. The description is not worked out again here, so a new sub-item counts from the next
// SetState on.
void HealthRuleItem::AppendSubState(HealthRuleSubItem* item) {
    item->setParent(this);
    subStates_.append(item);
    Q_EMIT subStatesChanged();
}

void HealthRuleItem::SetSpecificDescription(const QString& text) {
    SetProperty(specificDescription_, text, "specificDescription");
    // Text made of spaces alone is stored as it is, yet counts as absent here.
    SetProperty(hasSpecificDescription_, !text.trimmed().isEmpty(), "hasSpecificDescription");
}

QString HealthRuleItem::SetDescription() const {
    const QString state = ToString(state_);
    const QString rule = ToString(rule_);
    if (rule_ == HealthRule::NetworkConnection && state_ == HealthState::Warning)
        return Text(QStringLiteral("HealthRule_State_%1_C1_%2").arg(state, rule));
    if (rule_ == HealthRule::NetworkConnection && state_ == HealthState::Bad) {
        bool subGood = false;
        for (const auto* sub : subStates_) subGood = subGood || sub->State() == HealthState::Good;
        // The connection is queried only when no sub-item is Good. With one sub-item Bad and one
        // Good, subGood ends up true and the C2 text is chosen without asking the device.
        if (subGood || NetworkIsUsable()) return Text(QStringLiteral("HealthRule_State_%1_C2_%2").arg(state, rule));
    }
    return Text(QStringLiteral("HealthRule_State_%1").arg(state));
}

// The cases run from special to general and the first match wins, so the two early returns must
// stay above the common Bad or Warning case, which would catch their states too.
bool HealthRuleItem::SetLink() {
    const QString rule = ToString(rule_);
    const QString caption = Text(QStringLiteral("HealthRule_LinkText_%1").arg(rule));
    if (state_ == HealthState::Bad && rule_ == HealthRule::BackgroundTasks &&
        !Tasks::Helpers::TasksHelper::IsXamlRenderingSupported()) {
        SetLinkParts(Text(QStringLiteral("FrequentlyAskedQuestionsHyperlink_UnsupportedOS_Title")), QString(),
                     CreateUriFromValue(Helpers::FrequentlyAskedQuestionsAddress()));
        return true;
    }
    if (state_ == HealthState::Bad && rule_ == HealthRule::NetworkConnection) {
        // A broken network is fixed in the desktop's network settings.
        SetLinkParts(caption, QString(), CreateUriFromValue(Text(QStringLiteral("HealthRule_Link_%1").arg(rule))));
        return true;
    }
    if (state_ == HealthState::Bad || state_ == HealthState::Warning) {
        const QString tag = Text(QStringLiteral("HealthRule_LinkTag_%1").arg(rule));
        QUrl link;
        // A non-empty tag takes the place of an address, and link then stays empty. The Link11 key
        // is used only for BackgroundTasks in state Bad on 21H1 or higher; its Warning uses the
        // plain Link key.
        if (tag.isEmpty()) {
            const bool newer = state_ == HealthState::Bad && rule_ == HealthRule::BackgroundTasks &&
                               Core::Device::Is21H1OrHigher();
            link = CreateUriFromValue(Text((newer ? QStringLiteral("HealthRule_Link11_%1")
                                                  : QStringLiteral("HealthRule_Link_%1"))
                                               .arg(rule)));
        }
        SetLinkParts(caption, tag, link);
        return true;
    }
    // Clears what an earlier state left behind, so a row going from Bad to Good does not keep its
    // old link.
    SetLinkParts(QString(), QString(), QUrl());
    return false;
}

bool HealthRuleItem::SetLink2() {
    if (state_ == HealthState::Bad &&
        (rule_ == HealthRule::NetworkConnection ||
         (rule_ == HealthRule::BackgroundTasks && Core::Device::Is21H1OrHigher()))) {
        SetLink2Parts(Text(QStringLiteral("FrequentlyAskedQuestionsHyperlink_Title")), QString(),
                      CreateUriFromValue(Helpers::FrequentlyAskedQuestionsAddress()));
        return true;
    }
    SetLink2Parts(QString(), QString(), QUrl());
    return false;
}

QString HealthRuleItem::GetStateGlyphBrush() const { return Brush(state_, false); }

QUrl HealthRuleItem::CreateUriFromValue(const QString& value) {
    if (value.isEmpty()) return {};
    // A text without a scheme, such as "help/network", parses as a relative URL and therefore
    // gives an empty address, as does one that strict parsing rejects.
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

void HealthRuleItem::SetLinkParts(const QString& text, const QString& tag, const QUrl& link) {
    SetProperty(linkText_, text, "linkText");
    SetProperty(linkTag_, tag, "linkTag");
    SetProperty(link_, link, "link");
}

void HealthRuleItem::SetLink2Parts(const QString& text, const QString& tag, const QUrl& link) {
    SetProperty(link2Text_, text, "link2Text");
    SetProperty(link2Tag_, tag, "link2Tag");
    SetProperty(link2_, link, "link2");
}

} // namespace Quorvel::BrightmereApp::Models
