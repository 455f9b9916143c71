#pragma once
// Qt values as they read in a test's failure message.
#include <QString>
#include <QUrl>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QUrl& url, std::ostream* out) { *out << '<' << url.toString().toStdString() << '>'; }
