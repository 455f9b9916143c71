/*
 * Builds the two kinds of menu entry. Only the constructor that takes a page type sets the
 * navigation flag, so a conditional entry keeps it false, and the icon name is looked up again
 * from the stored glyph on each read.
 */
#include "app/shell/ShellMenuItem.h"

#include "app/shell/ShellStandIns.h"

namespace Quorvel::BrightmereApp::Models {

ShellMenuItem::ShellMenuItem(QString icon, QString name, PageKey key, bool visible, QObject* parent)
    : BindableBase(parent), icon_(std::move(icon)), key_(key), name_(std::move(name)), visible_(visible) {}

ShellMenuItem::ShellMenuItem(QString icon, QString name, PageKey key, PageType targetViewType, bool visible,
                             QObject* parent)
    : BindableBase(parent), icon_(std::move(icon)), key_(key), name_(std::move(name)),
      targetViewType_(std::move(targetViewType)), isNavigationMenu_(true), visible_(visible) {}

QString ShellMenuItem::IconName() const { return Shell::StandIns::IconNameOfGlyph(icon_); }

} // namespace Quorvel::BrightmereApp::Models
