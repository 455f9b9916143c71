#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/shell/PageBase.h"
#include "app/base/PageType.h"

namespace Quorvel::BrightmereApp::Controls {

// One frame of the shell: its back stack of pages (type and parameter) and
// the page item it shows. The frame decides; its StackView in QML draws:
// it pushes, pops, replaces or clears when asked and hands the shown item
// back through currentPage. A view may keep only the shown page's item and
// make the one it goes back to anew: the frame gives it its parameter again.
class PageFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentPageType READ CurrentPageType NOTIFY stackChanged)
    Q_PROPERTY(bool hasPage READ HasPage NOTIFY stackChanged)
    Q_PROPERTY(bool canGoBack READ CanGoBack NOTIFY stackChanged)
    Q_PROPERTY(int depth READ Depth NOTIFY stackChanged)
    Q_PROPERTY(bool enabled READ IsEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QObject* currentPage READ currentPageObject WRITE setCurrentPage NOTIFY currentPageChanged)
public:
    enum class Transition { Default, SlideFromRight, SlideFromLeft, Suppressed };
    Q_ENUM(Transition)

    explicit PageFrame(QObject* parent = nullptr);

    PageType CurrentPageType() const;
    bool HasPage() const { return !entries_.isEmpty(); }
    bool CanGoBack() const { return entries_.size() > 1; }
    int Depth() const { return static_cast<int>(entries_.size()); }
    QList<PageType> BackStack() const;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The page shown, when it is a page of the shell.
    PageBase* CurrentPage() const { return current_.data(); }
    QObject* currentPageObject() const { return current_.data(); }
    void setCurrentPage(QObject* item);

    // Shows a new page of the type over the stack; false when the view could
    // not make it.
    bool Navigate(const PageType& type, const QVariant& parameter, Transition transition);
    // Back to the page before; nothing with one page or none.
    void GoBack();
    // Shows the current page anew with its parameter.
    bool Reload();
    // Empties the frame.
    void Clear();
    // The view could not make the page of the type it was asked for: the
    // entry goes, so that the stack is what is shown, and it is told.
    Q_INVOKABLE void pageFailed(const QString& type);

    // The component that shows a type: the registered page, or a placeholder
    // that names the page while that page is not built.
    Q_INVOKABLE static QUrl componentFor(const QString& type);

Q_SIGNALS:
    void stackChanged();
    void enabledChanged();
    void currentPageChanged();
    void pushRequested(const QUrl& component, const QString& pageType, Quorvel::BrightmereApp::Controls::PageFrame::Transition transition);
    void popRequested();
    void replaceRequested(const QUrl& component, const QString& pageType);
    void clearRequested();
    void navigationFailed(const QString& pageType);

private:
    struct Entry {
        PageType type;
        QVariant parameter;
    };
    QList<Entry> entries_;
    QPointer<PageBase> current_;
    // The parameter for the page item that the next push brings.
    bool parameterPending_ = false;
    bool enabled_ = true;
    // Set when the view could not make the page of the last push.
    bool failed_ = false;
};

} // namespace Quorvel::BrightmereApp::Controls
