// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON preference store: where its file lives, loading, saving and the readers.
#include "PrefsClass.h"

#include "../support/WithoutRootPrivileges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

using Preferences::PreferenceNotFoundException;
using Preferences::PrefsClass;
using IntegerList = QList<qint64>;
using TextMap = QMap<QString, QString>;

namespace {

// The name holds a space and names both the folder and the file, so every path below carries a
// space.
const QString kName = QStringLiteral("Family Filer");

// Opening WriteOnly replaces any earlier content. The result is true only if the file opened and
// every byte was written.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A failed read gives a marker, not empty bytes, so a check that expects an empty file cannot pass
// on a file that could not be read.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Load on the store's file in a child process that is stopped after 10 s and held to 1 GiB, so
// that a Load that blocks or reads without end fails the test instead of hanging it or eating
// the machine's memory. Gives "false", "true" or how the child ended.
QString LoadInChild(const QString &name)
{
    // Both processes return from fork, and only the child, which sees 0, runs the load.
    const pid_t child = fork();
    if (child == 0) {
        // The default action of SIGALRM ends the child after 10 s, and the parent reports that as
        // a killed child.
        alarm(10);
        // An address-space cap of 2^30 bytes makes reading without end fail or kill the child, not
        // exhaust the machine.
        const rlimit memory{rlim_t(1) << 30, rlim_t(1) << 30};
        setrlimit(RLIMIT_AS, &memory);
        PrefsClass store(name);
        // _exit ends the child without running the exit handlers or destructors it inherited. The
        // exit code is 1 when Load succeeded, which is mapped back to "true" below.
        _exit(store.Load() ? 1 : 0);
    }
    if (child < 0)
        return QStringLiteral("no child: ") + QString::fromLocal8Bit(strerror(errno));
    int status = 0;
    // The wait is retried when a signal interrupts it; any other error gives up.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return QStringLiteral("lost the child");
    }
    // A killed child is reported with its signal's description, which fails the comparison with
    // "false" and says what happened.
    if (WIFSIGNALED(status))
        return QStringLiteral("child killed: ") + QString::fromLocal8Bit(strsignal(WTERMSIG(status)));
    return WEXITSTATUS(status) == 0 ? QStringLiteral("false") : QStringLiteral("true");
}

// Gives the file-type bits of st_mode, or 0 when nothing is there or stat fails. With followLinks
// false a link reports itself (S_IFLNK), not its target.
mode_t FileType(const QString &path, bool followLinks)
{
    struct stat status;
    const QByteArray name = QFile::encodeName(path);
    const int result = followLinks ? stat(name.constData(), &status) : lstat(name.constData(), &status);
    return result == 0 ? (status.st_mode & S_IFMT) : 0;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mConfig;
    // The "link to /dev/zero" row runs after the "link to a pipe" row and checks this before it
    // saves. It will not save through its link into /dev unless the pipe row has shown that a save
    // replaces a link.
    bool mLinkReplaced = false; // a link to a pipe was replaced, not followed, by a save

    // Both paths follow from the XDG_CONFIG_HOME set in init: <temp>/Family Filer and
    // <temp>/Family Filer/Family Filer.pref.
    QString folder() const { return mConfig->path() + QLatin1Char('/') + kName; }
    QString file() const { return folder() + QLatin1Char('/') + kName + QLatin1String(".pref"); }

    // A store loaded from a file that holds {"K": <value>}.
    std::unique_ptr<PrefsClass> storeHolding(const QByteArray &value)
    {
        // The store is made before its folder and file exist and loads only once the file holds K.
        // Any failed step gives nullptr, which callers check with QVERIFY.
        auto store = std::make_unique<PrefsClass>(kName);
        if (!QDir().mkpath(folder()) || !WriteFile(file(), "{\"K\": " + value + "}")
            || !store->Load())
            return nullptr;
        return store;
    }

private Q_SLOTS:
    void init()
    {
        // A fresh temporary folder for each test, set as the configuration home, keeps each test's
        // files apart and away from the user's real configuration.
        mConfig = std::make_unique<QTemporaryDir>();
        QVERIFY(mConfig->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(mConfig->path()));
    }

    // Deleting the QTemporaryDir removes the folder and everything left in it.
    void cleanup() { mConfig.reset(); }

    void namedFileInNamedFolder()
    {
        PrefsClass store(kName);
        QVERIFY(!QFileInfo::exists(folder()));
        // Loading with no file fails but already makes the folder and settles the file path. It
        // still writes no file.
        QVERIFY(!store.Load());
        QVERIFY(QFileInfo(folder()).isDir());
        QCOMPARE(store.PrefsFile(), file());
        QVERIFY(!QFileInfo::exists(file()));

        store.Set(QStringLiteral("Name"), QStringLiteral("x"));
        store.Set(QStringLiteral("List"), QStringList{QStringLiteral("a")});
        QVERIFY(store.Save());
        const QByteArray text = ReadFile(file());
        // The saved text is indented JSON without a final line break, and it holds exactly the two
        // values that were set.
        QVERIFY2(!text.endsWith('\n'), text.constData());
        QVERIFY2(text.contains("\n    \"Name\": \"x\""), text.constData()); // indented
        QCOMPARE(QJsonDocument::fromJson(text).object(),
                 QJsonObject({{"Name", "x"}, {"List", QJsonArray{"a"}}}));
        // Hidden entries are listed too, so a leftover temporary or backup file beside the .pref
        // would fail this check.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{kName + ".pref"});
    }

    void configFolderThatCannotBeMade()
    {
        // The configuration folder is a regular file: no folder, no file, and no crash.
        const QString blocked = mConfig->path() + QStringLiteral("/not-a-folder");
        // A regular file stands where the configuration home should be a folder.
        QVERIFY(WriteFile(blocked, "x"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked));
        PrefsClass store(kName);
        store.Set(QStringLiteral("K"), 1);
        QVERIFY(!store.Load());
        QVERIFY(!store.Save());
        // Neither failure touches the value held in memory or the bytes of the blocking file.
        QCOMPARE(store.Get(QStringLiteral("K")), QJsonValue(1));
        QCOMPARE(ReadFile(blocked), QByteArray("x"));
    }

    void loadingAFile_data()
    {
        // Each row's text is written as the whole file before a store that already holds "Before"
        // loads it.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("loads");
        // Nothing, or white space only: an empty object.
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("white space and line breaks") << QByteArray(" \n\t \r\n ") << true;
        // Not a JSON object: refused, and what was in memory stays.
        QTest::newRow("not JSON") << QByteArray("WindowLTWH = 1, 2") << false;
        QTest::newRow("cut short") << QByteArray("{\"WindowLTWH\": [1, 2") << false;
        QTest::newRow("array, not object") << QByteArray("[10, 50, 600, 400]") << false;
        QTest::newRow("a bare text") << QByteArray("\"WindowLTWH\"") << false;
    }
    void loadingAFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, loads);
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(WriteFile(file(), text));
        PrefsClass store(kName);
        store.Set(QStringLiteral("Before"), QStringLiteral("yes"));
        // Load succeeds on an empty or blank file and on a JSON object, and fails on everything
        // else.
        QCOMPARE(store.Load(), loads);
        // A successful load replaces what was in memory, so Before is gone; a refused load leaves
        // it.
        QCOMPARE(store.Has(QStringLiteral("Before")), !loads);
        // Loading never rewrites the file.
        QCOMPARE(ReadFile(file()), text);
    }

    // Something at the path that is not a regular file of a sane size reads as no file, and the
    // next save puts a regular file in its place, leaving whatever a link pointed at alone.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        // Before /dev/zero: the same save, on a target that may be damaged.
        QTest::newRow("link to a pipe") << QStringLiteral("link to a pipe");
        QTest::newRow("link to /dev/zero") << QStringLiteral("link to /dev/zero");
        QTest::newRow("link to a folder") << QStringLiteral("link to a folder");
        QTest::newRow("JSON larger than 1 MiB") << QStringLiteral("large");
    }
    void notARegularFile()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(folder()));
        const QByteArray path = QFile::encodeName(file());
        const QString pipe = mConfig->filePath(QStringLiteral("pipe"));
        const QString elsewhere = mConfig->filePath(QStringLiteral("elsewhere"));
        // Each kind puts a different non-regular or oversized thing at the store's path. Only the
        // large case is a regular file.
        if (kind == "pipe") {
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        } else if (kind == "link to a pipe") {
            QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, file()));
        } else if (kind == "link to /dev/zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file()));
        } else if (kind == "link to a folder") {
            QVERIFY(QDir().mkdir(elsewhere));
            QVERIFY(QFile::link(elsewhere, file()));
        } else {
            // One MiB of spaces inside otherwise valid JSON: the 7 bytes before it, the padding
            // and the closing brace make 1048584 bytes, just over 1 MiB and still parseable.
            const QByteArray padding(1 << 20, ' ');
            QVERIFY(WriteFile(file(), "{\"K\": 1" + padding + "}"));
            QVERIFY(QFileInfo(file()).size() > (1 << 20));
        }

        // The first load runs in a child, because a read on a pipe with no writer, or on
        // /dev/zero, could block or never end; either would show as a killed child. The in-process
        // load below runs only once the child has returned false.
        QCOMPARE(LoadInChild(kName), QStringLiteral("false"));
        PrefsClass store(kName);
        store.Set(QStringLiteral("K"), 2);
        QVERIFY(!store.Load());
        // A refused load keeps what was set in memory.
        QCOMPARE(store.Get(QStringLiteral("K")), QJsonValue(2));

        // QSaveFile on a followed link would create its file beside the target and rename
        // it over the target: in /dev, as root, over /dev/zero itself.
        if (kind == "link to /dev/zero")
            QVERIFY2(mLinkReplaced, "the link to a pipe was followed: not saving through a link into /dev");
        // Save must succeed whatever sat at the path before.
        QVERIFY(store.Save());
        // lstat is used, so a link still in place would show as S_IFLNK and fail: the save has put
        // a real file there.
        QCOMPARE(FileType(file(), false), mode_t(S_IFREG));
        QCOMPARE(QJsonDocument::fromJson(ReadFile(file())).object(), QJsonObject({{"K", 2}}));
        // Nothing else is left in the folder, neither the old entry nor a temporary file.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{kName + ".pref"});
        // Whatever a link pointed at is unchanged: the pipe is still a pipe, /dev/zero is still a
        // character device, and the linked folder is still empty.
        if (kind == "link to a pipe") {
            QCOMPARE(FileType(pipe, false), mode_t(S_IFIFO));
            mLinkReplaced = true;
        } else if (kind == "link to /dev/zero") {
            QCOMPARE(FileType(QStringLiteral("/dev/zero"), false), mode_t(S_IFCHR));
        } else if (kind == "link to a folder") {
            QVERIFY(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }

        PrefsClass reread(kName);
        // A fresh store reads the saved file back.
        QVERIFY(reread.Load());
        QCOMPARE(reread.Get(QStringLiteral("K")), QJsonValue(2));
    }

    void boundsRoundTrip()
    {
        const IntegerList bounds{10, 50, 600, 400};
        PrefsClass writer(kName);
        // The result is ignored. With no file yet, Load fails, but it settles where Save writes,
        // which saveNeedsLoadOrRemove shows Save needs.
        writer.Load();
        writer.Set(QStringLiteral("WindowLTWH"), QVariant::fromValue(bounds));
        QVERIFY(writer.Save());

        PrefsClass reader(kName);
        QVERIFY(reader.Load());
        // The QVariant holding a list of qint64 is written as a JSON array and comes back as the
        // same integers.
        QCOMPARE(reader.GetArrayInteger(QStringLiteral("WindowLTWH")), bounds);
    }

    void otherMembersSurviveRoundTrip()
    {
        // Built by hand (not through QJsonDocument) so the parser sees what a person might write.
        const QByteArray original = "{\n"
                                    "  \"WindowLTWH\": [1, 2, 3, 4],\n"
                                    "  \"Text\": \"a \\\"quoted\\\", b: c\\n\",\n"
                                    "  \"Nested\": {\"a\": [1, 2.5, null, true], \"b\": {}},\n"
                                    "  \"Large\": 9007199254740993,\n"
                                    "  \"Japanese\": \"\u65e5\u672c\u8a9e\",\n"
                                    "  \"Nothing\": null\n"
                                    "}";
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(WriteFile(file(), original));
        PrefsClass store(kName);
        QVERIFY(store.Load());
        // The non-const subscript writes through to the store, and only this member changes.
        store[QStringLiteral("WindowLTWH")] = QVariant::fromValue(IntegerList{5, 6, 7, 8});
        QVERIFY(store.Save());

        PrefsClass reread(kName);
        QVERIFY(reread.Load());
        // The expected object is the original with only WindowLTWH replaced, so nesting, escapes,
        // nulls and the set of keys must all come through the save.
        QJsonObject expected = QJsonDocument::fromJson(original).object();
        expected.insert(QStringLiteral("WindowLTWH"), QJsonArray{5, 6, 7, 8});
        const QJsonObject written = QJsonDocument::fromJson(ReadFile(file())).object();
        QCOMPARE(written, expected);
        // 2^53+1 has no exact double, so this checks that the save wrote the integer's digits, not
        // a rounded double.
        QCOMPARE(written.value("Large").toInteger(), Q_INT64_C(9007199254740993));
        // std::as_const picks the const subscript on a fresh load of the saved file, so this shows
        // non-ASCII text surviving both the write and the read.
        QCOMPARE(QJsonValue(std::as_const(reread)[QStringLiteral("Japanese")]),
                 QJsonValue(QStringLiteral("日本語")));
    }

    void removeThenSaveWritesAgain()
    {
        PrefsClass first(kName);
        first.Set(QStringLiteral("K"), QStringLiteral("v"));
        first.Load();
        // first leaves a saved file for second to remove.
        QVERIFY(first.Save());

        // A store that only removed the file still knows where to write it.
        PrefsClass second(kName);
        second.Set(QStringLiteral("K"), QStringLiteral("w"));
        // Remove deletes the file but keeps the folder and the values in memory.
        second.Remove();
        QVERIFY(!QFileInfo::exists(file()));
        QVERIFY(QFileInfo(folder()).isDir());
        QCOMPARE(second.Get(QStringLiteral("K")), QJsonValue("w"));
        QVERIFY(second.Save());
        QCOMPARE(QJsonDocument::fromJson(ReadFile(file())).object(), QJsonObject({{"K", "w"}}));
    }

    void saveNeedsLoadOrRemove()
    {
        PrefsClass store(kName);
        store.Set(QStringLiteral("K"), 1);
        // Neither Load nor Remove has run yet, so Save refuses and creates nothing.
        QVERIFY(!store.Save());
        store.Remove(); // no folder yet: nothing to settle on
        QVERIFY(!store.Save());
        // The refused saves did not make the folder either.
        QVERIFY(!QFileInfo::exists(folder()));
    }

    // Each row stores an array under K and gives what the integer and text readers return. 2.9 and
    // -2.9 truncate to 2 and -2. The text " 5 " reads as 5 and "6.7" as 6. Text that is not a
    // number, and values that are neither number nor text, read as 0. 1e300 is held at the qint64
    // ends, and 9007199254740993 keeps its last digit, which a double would lose.
    void arrayReaders_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<IntegerList>("integers");
        QTest::addColumn<QStringList>("texts");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("integers") << QByteArray("[10, 50, 600, 400]") << IntegerList{10, 50, 600, 400}
                                  << QStringList{"10", "50", "600", "400"};
        QTest::newRow("reals truncate toward zero") << QByteArray("[2.9, -2.9]") << IntegerList{2, -2}
                                                    << QStringList{"2.9", "-2.9"};
        QTest::newRow("numbers as texts") << QByteArray("[\"3\", \"4\", \" 5 \", \"6.7\"]")
                                          << IntegerList{3, 4, 5, 6} << QStringList{"3", "4", " 5 ", "6.7"};
        QTest::newRow("text holding a comma") << QByteArray("[\"a,b\", \"c\"]") << IntegerList{0, 0}
                                              << QStringList{"a,b", "c"};
        // The text reader gives strings unescaped and other values as compact JSON: {"a": 1}
        // becomes {"a":1}, and the number 1e300 is printed as 1e+300.
        QTest::newRow("quote, colon and escapes")
            << QByteArray("[\"say \\\"hi\\\"\", \"k:v\", \"tab\\tend\", \"\\u00e9\\/\", \"\\\"\\\",\\\"\"]")
            << IntegerList{0, 0, 0, 0, 0}
            << QStringList{"say \"hi\"", "k:v", "tab\tend", "é/", "\"\",\""};
        QTest::newRow("empty text stays empty") << QByteArray("[\"\", \"x\"]") << IntegerList{0, 0}
                                                << QStringList{"", "x"};
        QTest::newRow("empty array") << QByteArray("[]") << IntegerList{} << QStringList{};
        QTest::newRow("other JSON values") << QByteArray("[true, null, {\"a\": 1}, [1, 2]]")
                                           << IntegerList{0, 0, 0, 0}
                                           << QStringList{"true", "null", "{\"a\":1}", "[1,2]"};
        QTest::newRow("every digit past 2^53") << QByteArray("[9007199254740993, -9007199254740993]")
                                               << IntegerList{9007199254740993, -9007199254740993}
                                               << QStringList{"9007199254740993", "-9007199254740993"};
        QTest::newRow("beyond 64 bits held at the ends") << QByteArray("[1e300, -1e300]")
                                                         << IntegerList{max, min}
                                                         << QStringList{"1e+300", "-1e+300"};
    }
    void arrayReaders()
    {
        QFETCH(QByteArray, stored);
        QFETCH(IntegerList, integers);
        QFETCH(QStringList, texts);
        const auto store = storeHolding(stored);
        QVERIFY(store);
        QCOMPARE(store->GetArrayInteger("K"), integers);
        QCOMPARE(store->GetArrayString("K"), texts);
        // The variant reader is expected to give the same texts, each as a QString in a QVariant.
        QVariantList variants;
        for (const QString &text : texts)
            variants.append(text);
        QCOMPARE(store->GetArrayVariant("K"), variants);
    }

    // Every member's value becomes text: strings as they are, numbers as digits, true and null by
    // name, and objects and arrays as compact JSON. Keys that hold a colon stay whole.
    void dictionaryReader_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<TextMap>("expected");
        QTest::newRow("text and number") << QByteArray("{\"k\": \"v\", \"n\": 1}")
                                         << TextMap{{"k", "v"}, {"n", "1"}};
        QTest::newRow("empty text stays empty") << QByteArray("{\"a\": \"\"}") << TextMap{{"a", ""}};
        QTest::newRow("comma, colon and quotes") << QByteArray("{\"x\": \"a,b:c \\\"d\\\"\", \"k:1\": \"v\"}")
                                                 << TextMap{{"x", "a,b:c \"d\""}, {"k:1", "v"}};
        QTest::newRow("nested values") << QByteArray("{\"o\": {\"a\": [1]}, \"t\": true, \"z\": null}")
                                       << TextMap{{"o", "{\"a\":[1]}"}, {"t", "true"}, {"z", "null"}};
        QTest::newRow("empty object") << QByteArray("{}") << TextMap{};
    }
    void dictionaryReader()
    {
        QFETCH(QByteArray, stored);
        QFETCH(TextMap, expected);
        const auto store = storeHolding(stored);
        QVERIFY(store);
        QCOMPARE(store->GetDictionary("K"), expected);
    }

    void missingOrForeignValueIsMissing_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no such key
        QTest::addColumn<QString>("reader");
        // With no such key each reader throws, plain Get included.
        for (const char *reader : {"Get", "Integer", "String", "Variant", "Dictionary"})
            QTest::addRow("no key, %s", reader) << QByteArray() << QString::fromLatin1(reader);
        // A value of the wrong kind counts as missing too: numbers, texts and objects for the
        // array readers, and arrays and texts for the dictionary reader.
        for (const char *reader : {"Integer", "String", "Variant"}) {
            QTest::addRow("number, %s", reader) << QByteArray("5") << QString::fromLatin1(reader);
            QTest::addRow("text, %s", reader) << QByteArray("\"1,2\"") << QString::fromLatin1(reader);
            QTest::addRow("object, %s", reader) << QByteArray("{\"a\": 1}") << QString::fromLatin1(reader);
        }
        QTest::newRow("array, Dictionary") << QByteArray("[1]") << QStringLiteral("Dictionary");
        QTest::newRow("text, Dictionary") << QByteArray("\"a:b\"") << QStringLiteral("Dictionary");
    }
    void missingOrForeignValueIsMissing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, reader);
        PrefsClass plain(kName);
        // An empty stored value means an unloaded store without the key; otherwise the store is
        // loaded with K.
        const auto holding = stored.isEmpty() ? nullptr : storeHolding(stored);
        const PrefsClass &store = holding ? *holding : plain;
        // The missing key holds a space and single quotes, which the message must quote exactly as
        // given.
        const QString key = stored.isEmpty() ? QStringLiteral("Window 'Bounds'") : QStringLiteral("K");
        try {
            // The results are discarded; only whether the reader throws is tested.
            if (reader == "Get")
                store.Get(key);
            else if (reader == "Integer")
                store.GetArrayInteger(key);
            else if (reader == "String")
                store.GetArrayString(key);
            else if (reader == "Variant")
                store.GetArrayVariant(key);
            else
                store.GetDictionary(key);
            // Reached only when the reader returned normally.
            QFAIL("no PreferenceNotFoundException");
        } catch (const PreferenceNotFoundException &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Preference value '") + key + "' does not exist.");
        }
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("read-only folder") << QStringLiteral("read-only folder");
        QTest::newRow("a folder where the file goes") << QStringLiteral("folder at file");
        QTest::newRow("a file where the folder goes") << QStringLiteral("file at folder");
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, breakage);
        const QByteArray old = "{\n    \"WindowLTWH\": [1, 2, 3, 4]\n}";
        PrefsClass store(kName);
        // Load settles the path and makes the folder before the old file is written behind the
        // store's back.
        store.Load();
        QVERIFY(WriteFile(file(), old));
        // The store now holds different bounds, so any save that got through would change the
        // file.
        store.Set(QStringLiteral("WindowLTWH"), QVariant::fromValue(IntegerList{5, 6, 7, 8}));

        QString survivor = file(); // what must come out of the failed save unchanged
        if (breakage == "read-only folder") {
            // "nobody" must reach the folder to be refused by it, not earlier.
            QVERIFY(QFile::setPermissions(mConfig->path(), QFile::permissions(mConfig->path())
                                                               | QFile::ExeOther | QFile::ReadOther));
            // The folder keeps read and search for its owner and others but loses write for
            // everyone, so no file can be created or replaced in it.
            QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                        | QFile::ExeOther));
            // The save runs while asUser is alive. When usable() is false, which the skip text
            // ties to running as root, the row is skipped.
            WithoutRootPrivileges asUser;
            if (!asUser.usable())
                QSKIP("running as root and cannot act as nobody");
            QVERIFY(!store.Save());
        } else if (breakage == "folder at file") {
            QVERIFY(QFile::remove(file()));
            // A folder now sits at the file path.
            QVERIFY(QDir().mkdir(file()));
            QVERIFY(!store.Save());
            QVERIFY(QFileInfo(file()).isDir());
            // The folder must still be a folder. ReadFile cannot read it back as the old text, so
            // the shared comparison below is not reached.
            return;
        } else {
            QVERIFY(QDir(folder()).removeRecursively());
            // A regular file holding the old text stands where the folder goes, and that file is
            // what must survive.
            QVERIFY(WriteFile(folder(), old));
            survivor = folder();
            QVERIFY(!store.Save());
        }
        // The failed save left the survivor's bytes as they were.
        QCOMPARE(ReadFile(survivor), old);
        if (breakage == "read-only folder") {
            // Write permission comes back so that cleanup can delete the folder's contents.
            QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            // Only the .pref remains, so the refused save left no temporary file behind.
            QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{kName + ".pref"});
        }
    }
};

// QTEST_GUILESS_MAIN makes a core application only; none of these tests needs a GUI.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
