#pragma once
#include <QString>

#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

// The folders and files the user picked, kept by token so that the settings can
// name them: a table of token and path in a database of its own under
// Paths::ConfigDir(), shared by every process of the user.
class FutureAccessList {
public:
    // A new token for the item ("{…}" in capitals, never beginning "$v1-").
    static QString Add(const IStorageItem& item);
    static bool ContainsItem(const QString& token);
    // The folder or file under the token. Fails with ArgumentException for a
    // token the list does not hold, FileNotFoundException when the item is
    // gone, UnauthorizedAccessException when it may not be opened.
    static QCoro::Task<IStorageItemPtr> GetItemAsync(const QString& token);
    // The path kept under the token, or a null text.
    static QString PathOf(const QString& token);
    static void Remove(const QString& token);
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
