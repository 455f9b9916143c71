/*
 * Checks that a setter built on SetProperty stores and announces a value only when it differs from
 * the one held. Sample's setters return whether a change happened, and the tests compare that
 * answer with the notify signal and the PropertyChanged event.
 */
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "app/mvvm/BindableBase.h"

namespace {

using Quorvel::BrightmereApp::BindableBase;

class Sample : public BindableBase {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(double ratio READ ratio NOTIFY ratioChanged)
public:
    QString text() const { return text_; }
    double ratio() const { return ratio_; }
    // Nothing in Sample emits textChanged itself, so the signal the tests count has to come out of
    // this call and the name it passes.
    bool setText(const QString& v) { return SetProperty(text_, v, "text"); }
    bool setRatio(double v) { return SetProperty(ratio_, v, "ratio"); }
Q_SIGNALS:
    void textChanged();
    void ratioChanged();

private:
    QString text_;
    double ratio_ = std::numeric_limits<double>::quiet_NaN();
};

TEST(BindableBaseTest, StoresAndNotifiesOnlyADifferentValue) {
    Sample s;
    QSignalSpy spy(&s, &Sample::textChanged);
    QStringList seen;
    auto sub = s.PropertyChanged.Subscribe([&](const QString& name) { seen << name + "=" + s.text(); });
    EXPECT_TRUE(s.setText(QStringLiteral("abc")));
    // An equal string built apart is no change.
    EXPECT_FALSE(s.setText(QString::fromUtf8("ab") + QLatin1Char('c')));
    EXPECT_EQ(spy.count(), 1);
    // A handler sees the new value already stored.
    EXPECT_EQ(seen, QStringList{QStringLiteral("text=abc")});
}

TEST(BindableBaseTest, NaNEqualsNaN) {
    Sample s;
    QSignalSpy spy(&s, &Sample::ratioChanged);
    EXPECT_FALSE(s.setRatio(std::nan("")));
    EXPECT_TRUE(s.setRatio(0.5));
    EXPECT_TRUE(s.setRatio(std::nan("")));
    // NaN to 0.5 and 0.5 to NaN count; the first call, NaN onto NaN, does not.
    EXPECT_EQ(spy.count(), 2);
}

} // namespace

#include "BindableBaseTest.moc"
