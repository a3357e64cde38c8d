#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A file written through QSaveFile goes first to "<name>.XXXXXX" (six
// letters) beside its target and is then renamed into place; a process
// killed in between leaves that temporary behind, and nothing else ever
// removes it. Called at launch by the one running instance, while no write of
// ours can be under way.
namespace SaveFileLeftovers {

// Removes the direct children of `folder` that are such temporaries of a name
// `finalName` matches in full: plain files only, never a link (nor what it
// points to), a folder or anything inside one. Returns the names removed.
QStringList remove(const QString& folder, const QRegularExpression& finalName);

}  // namespace SaveFileLeftovers
