// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <stdexcept>

namespace Preferences {

// Raised for a key the store does not hold (or holds in a form the reader cannot use).
class PreferenceNotFoundException : public std::runtime_error
{
public:
    explicit PreferenceNotFoundException(const QString &key);
};

// Named values kept in one JSON file: <config folder>/<name>/<name>.pref.
class PrefsClass
{
public:
    explicit PrefsClass(const QString &appName);

    QJsonValue Get(const QString &key) const;
    // Reads the file. False when there is no file, it cannot be read, it is not a regular
    // file of at most 1 MiB (a pipe, a link to a device), or it is not a JSON object; the
    // values in memory are then left as they were.
    bool Load();
    // Replaces the file atomically; false when it cannot be written (the old file stays whole).
    // A link is written through only when it leads to a regular file; any other link is
    // replaced by the new file.
    bool Save() const;
    // Lists and maps of any element type are stored as JSON arrays and objects.
    void Set(const QString &key, const QVariant &value);
    // Deletes the file; the values in memory stay.
    void Remove();
    bool Has(const QString &key) const;

    // Readers of a stored array (or, for GetDictionary, object). Elements that are not texts
    // come back as their compact JSON text; integers are truncated toward zero.
    QList<qint64> GetArrayInteger(const QString &key) const;
    QStringList GetArrayString(const QString &key) const;
    QVariantList GetArrayVariant(const QString &key) const;
    QMap<QString, QString> GetDictionary(const QString &key) const;

    // prefs["key"] reads like Get and assigns like Set.
    class Entry
    {
    public:
        Entry(PrefsClass &store, const QString &key) : mStore(store), mKey(key) {}
        Entry &operator=(const QVariant &value)
        {
            mStore.Set(mKey, value);
            return *this;
        }
        operator QJsonValue() const { return mStore.Get(mKey); }

    private:
        PrefsClass &mStore;
        QString mKey;
    };
    Entry operator[](const QString &key) { return Entry(*this, key); }
    QJsonValue operator[](const QString &key) const { return Get(key); }

    // The file Load or Remove settled on; empty before either has run.
    QString PrefsFile() const { return mPrefsFile; }

private:
    QString Folder() const;
    QString FileIn(const QString &folder) const;
    QJsonValue Stored(const QString &key, QJsonValue::Type type) const;

    QJsonObject mPrefs;
    QString mPrefsFile;
    QString mAppName;
};

} // namespace Preferences
