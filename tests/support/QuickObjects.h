#pragma once
// Finding what a Qt Quick scene holds, popups and dialogs included.
#include <QObject>
#include <QQuickItem>
#include <vector>

namespace Brightmere::Test {

// Every object below `root` (as a child or a child item) of that class.
inline void Collect(QObject* root, const char* className, std::vector<QObject*>& out) {
    if (root->inherits(className)) out.push_back(root);
    for (QObject* child : root->children()) Collect(child, className, out);
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != root) Collect(child, className, out);
}

} // namespace Brightmere::Test
