/*
 * Answers a PageFrame's push, pop, replace and clear requests with plain PageBase objects, no QML
 * loaded. Each handler first changes the stack in pages_ and then tells the frame its new top, or
 * null when the stack is empty. It must exist before the first navigation, since earlier requests
 * are lost.
 */
#pragma once
#include <QList>
#include <QObject>
#include <memory>
#include <vector>

#include "app/shell/PageBase.h"
#include "app/shell/PageFrame.h"

namespace Brightmere::Test {

// Does for a frame what its StackView does in the window: makes a page item
// for each push, drops it on a pop, and hands the shown one to the frame.
class ShellPages : public QObject {
public:
    using PageFrame = Quorvel::BrightmereApp::Controls::PageFrame;
    using PageBase = Quorvel::BrightmereApp::PageBase;

    explicit ShellPages(PageFrame* frame) : frame_(frame) {
        connect(frame, &PageFrame::pushRequested, this, [this](const QUrl&, const QString& type, PageFrame::Transition t) {
            auto page = std::make_unique<PageBase>();
            // The type is set before the frame receives the page, so the frame never sees a page
            // without one.
            page->setPageType(type);
            pages_.push_back(std::move(page));
            transitions_.append(t);
            frame_->setCurrentPage(pages_.back().get());
        });
        connect(frame, &PageFrame::popRequested, this, [this] {
            if (!pages_.empty()) pages_.pop_back();
            frame_->setCurrentPage(pages_.empty() ? nullptr : pages_.back().get());
        });
        connect(frame, &PageFrame::replaceRequested, this, [this](const QUrl&, const QString& type) {
            auto page = std::make_unique<PageBase>();
            page->setPageType(type);
            // Replacing C onto A, B gives A, C with Count() still 2; on an empty stack it simply
            // adds the page.
            if (!pages_.empty()) pages_.pop_back();
            pages_.push_back(std::move(page));
            ++replaced_;
            frame_->setCurrentPage(pages_.back().get());
        });
        connect(frame, &PageFrame::clearRequested, this, [this] {
            pages_.clear();
            frame_->setCurrentPage(nullptr);
        });
    }

    PageBase* Top() const { return pages_.empty() ? nullptr : pages_.back().get(); }
    int Count() const { return static_cast<int>(pages_.size()); }
    const QList<PageFrame::Transition>& Transitions() const { return transitions_; }
    int Replaced() const { return replaced_; }

private:
    PageFrame* frame_;
    std::vector<std::unique_ptr<PageBase>> pages_;
    // Grows with pushes only: two pushes and a pop leave two entries here but one page.
    QList<PageFrame::Transition> transitions_;
    int replaced_ = 0;
};

} // namespace Brightmere::Test
