// The per-user settings store: one INI file per program title under the
// user's configuration folder, sections and keys as the programs name them,
// values as texts in the programs' own forms ("True"/"False", decimal texts).
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace settings {

// Folder that holds the settings files ($XDG_CONFIG_HOME/kelvo or the
// platform's equivalent).
QString Folder();
// The INI file of one program title.
QString FilePath(const QString& appTitle);

QString GetSetting(const QString& appTitle, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// False when the file could not be written (it then holds what it held);
// why then gives the reason, a path and the system's words
// ("/home/u/.config/kelvo: Permission denied").
bool SaveSetting(const QString& appTitle, const QString& section, const QString& key, const QString& value,
                 QString* why = nullptr);
// Several keys of one section written together, with one write of the file.
bool SaveSettings(const QString& appTitle, const QString& section, const QList<QPair<QString, QString>>& values,
                  QString* why = nullptr);
// True when the settings file of a title can be written: its folder (made
// when missing) takes new files and the file (made when missing) opens for
// writing. why gives the reason when it cannot: the folder that cannot be
// made or take a file, or the file that does not open.
bool Writable(const QString& appTitle, QString* why = nullptr);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString& appTitle, const QString& section, const QString& key = QString());
// Every key of a section with its value, in the order the file holds them.
QList<QPair<QString, QString>> GetAllSettings(const QString& appTitle, const QString& section);

}  // namespace settings
