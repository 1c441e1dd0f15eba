#pragma once

// The settings file help/tirvex.conf, read and written by the program line by line. An owner edits it
// by hand: comments, unknown lines and their order are his and stay as he wrote them, and none of
// them keeps a value of ours from being read. Nothing is cached, so a write that failed leaves no
// value behind that a later read would see.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tirvex {

// The value of `key` ("Group/Name") in the text of an INI file, read as QSettings reads a text value
// (quotes, escapes, ";" comments, "\" line joins; the last of the same key wins); a line it cannot
// read is passed over. Empty when the key is not there.
std::optional<QString> settingsTextValue(const QByteArray& text, const QString& key);

// The same read from the file at `path`: empty when the file or the key is missing or the file
// cannot be read.
std::optional<QString> settingsFileValue(const QString& path, const QString& key);

// Sets `key` to `value` in the file at `path`, which must exist: the one line of the key is rewritten
// (added at the end of its group, or the group at the end of the file), every other byte stays.
// The new file is written beside it as path + ".partial" for its owner alone, synced and renamed over
// it, so that a kill or a full disk leaves the file as it was; a file its owner made read-only is not
// written. The system error, or 0.
int writeSettingsFileValue(const QString& path, const QString& key, const QString& value);

// Where the database key stands in the file, as a text of ours names it to the owner.
QString settingsKeyPlace();

// Removes what a rewrite of ours cut short left beside the file at `path` (its ".partial", which holds
// the key); nothing else beside it.
void removeSettingsRewriteLeftover(const QString& path);

// The settings file's own failures.
QString settingsMissingText(const QString& path);
QString settingsUnreadableText(const QString& path);
QString settingsWithoutKeyText(const QString& path);

}  // namespace tirvex
