// Opening a file on its first use: creating a missing one, falling back to read-only, and the
// fatal refusals of a foreign file and of a file no window opened.

#include "tests/data/data_test.h"
#include "tests/support/read_only_folder.h"

#include <sys/stat.h>

#include <functional>

namespace {

using records::Level;
using test::header;
using test::line;
using test::rate;
using test::section;

class Opening : public test::DataTest {};

// Every fatal message checked below ends with this text, after its own full stop.
const QString kFatalSuffix = QStringLiteral("  Press OK to end this application");

TEST_F(Opening, ARelatedFileIsCreatedOnItsOwnFirstUse)
{
    ASSERT_EQ(Relate(FileId::EdIzmer).Open(), Level::Benign);
    EXPECT_TRUE(QFile::exists(QStringLiteral("EDIZMER.TPS")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("MATLST.TPS")));  // only marked as opened
    // The first fetch from MatLst creates its file. Notify means no record matched, and the file
    // stays empty without a message.
    MAN().NPP = 1;
    EXPECT_EQ(Access(FileId::MatLst).TryFetch(0), Level::Notify);  // read: not there
    EXPECT_TRUE(QFile::exists(QStringLiteral("MATLST.TPS")));
    EXPECT_EQ(countOf(FileId::MatLst), 0);
    EXPECT_TRUE(messages.shown().empty());
    Relate(FileId::EdIzmer).Close();
}

TEST_F(Opening, AReadOnlyFileOpensReadOnlyAndEveryWriteFails)
{
    ASSERT_EQ(Relate(FileId::Headers).Open(), Level::Benign);
    ASSERT_EQ(Relate(FileId::Raszenki).Open(), Level::Benign);
    ASSERT_EQ(Relate(FileId::textrep).Open(), Level::Benign);
    // Puts records into headers, sections, work lines, rates and the text report, so the read-only
    // files are not empty.
    store(FileId::Headers, header(1));
    store(FileId::GroupsWks, section(1, 1));
    store(FileId::WrksInSmt, line(1, 1, 1));
    store(FileId::Raszenki, rate("G", "R-1"));
    TEX().CURSTRING = "line";
    ASSERT_EQ(Access(FileId::textrep).Insert(), Level::Benign);
    for (FileId id : {FileId::Headers, FileId::Raszenki, FileId::textrep}) Relate(id).Close();

    // Each data file that exists is set to mode 0444 and its bytes are kept, so the end of the
    // test can show that no failed write changed them.
    std::vector<std::pair<std::string, QByteArray>> before;
    for (FileId id : kFileOrder) {
        const std::string& disk = definitionOf(id).layout().diskName;
        if (!QFile::exists(QString::fromStdString(disk))) continue;
        ASSERT_EQ(::chmod(disk.c_str(), 0444), 0);
        before.emplace_back(disk, bytesOf(disk.c_str()));
    }

    // A read-only file still opens, as Benign, with one "Доступ запрещен" notice, and the file is
    // marked read-only.
    ASSERT_EQ(Relate(FileId::Raszenki).Open(), Level::Benign);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Доступ запрещен"));
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("Невозможно производить запись в файл RASZENKI поэтому осуществляется только чтение."));
    EXPECT_TRUE(Access(FileId::Raszenki).file().isReadOnly());
    ASSERT_EQ(Relate(FileId::Headers).Open(), Level::Benign);
    ASSERT_EQ(Relate(FileId::textrep).Open(), Level::Benign);

    struct Case {
        const char* what;
        std::function<Level()> write;
        std::vector<QString> captions;  // after any "Доступ запрещен" of a related file's first use
    };
    const QString addFailed = QStringLiteral("Ошибка добавления записи");
    const QString putFailed = QStringLiteral("Запись не обновляется");
    const QString deleteFailed = QStringLiteral("Запись не удаляется");
    const QString retryDelete = QStringLiteral("Ошибка удаления записи");
    // Each case must return Notify and show only its own captions. A delete through Relate shows
    // two captions, a second one after the first, while a delete through Access shows one.
    const Case cases[] = {
        {"insert a rate",
         [] {
             Access(FileId::Raszenki).PrimeRecord();
             WRK().NRAS = "R-2";
             return Access(FileId::Raszenki).Insert();
         },
         {addFailed}},
        {"change a rate",
         [] {
             WRK().NRAS = "R-1";
             Access(FileId::Raszenki).TryFetch(2);
             WRK().NAME = "changed";
             return Relate(FileId::Raszenki).Update();
         },
         {putFailed}},
        {"delete a rate", [] { return Relate(FileId::Raszenki).Delete(false); }, {deleteFailed, retryDelete}},
        {"delete through the access manager", [] { return Access(FileId::Raszenki).DeleteRecord(); }, {deleteFailed}},
        {"prime a header",
         [] { return Access(FileId::Headers).PrimeRecord(); },
         {QStringLiteral("Ошибка автоматического увеличения")}},
        {"insert a header never primed",
         [] { return Access(FileId::Headers).Insert(); },
         {QStringLiteral("Ошибка автоматического увеличения")}},
        {"renumber a header",
         [] {
             DFL().NUMBER = 1;
             Access(FileId::Headers).TryFetch(0);
             DFL().NUMBER = 2;
             return Relate(FileId::Headers).Update();
         },
         {putFailed}},
        {"delete a header",
         [] {
             DFL().NUMBER = 1;
             Access(FileId::Headers).TryFetch(0);
             return Relate(FileId::Headers).Delete(false);
         },
         {deleteFailed, retryDelete}},
        {"prime a work line",
         [] {
             // PrimeRecord(true) on a work line fails at auto-increment like the header cases
             // above.
             NSB() = line(1, 1, 0);
             return Access(FileId::WrksInSmt).PrimeRecord(true);
         },
         {QStringLiteral("Ошибка автоматического увеличения")}},
        {"append a report line",
         [] {
             TEX().CURSTRING = "more";
             return Access(FileId::textrep).Insert();
         },
         {addFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_EQ(c.write(), Level::Notify);
        std::vector<QString> shown = captions();
        // Related files opened for the first time during a write add their own "Доступ запрещен"
        // notices, so every one is removed before comparing.
        std::erase(shown, QStringLiteral("Доступ запрещен"));
        EXPECT_EQ(shown, c.captions);
    }
    // No auto-increment on Headers was completed by any of the cases.
    EXPECT_EQ(Access(FileId::Headers).AUTOINCDONE, 0);
    for (const auto& [disk, bytes] : before) EXPECT_EQ(bytesOf(disk.c_str()), bytes) << disk;
    // A write refused on a read-only file is Notify and never fatal.
    EXPECT_EQ(fatalErrors, 0);
    for (FileId id : {FileId::Headers, FileId::Raszenki, FileId::textrep}) Relate(id).Close();
}

TEST_F(Opening, AForeignFileIsFatalAndLeftAsItIs)
{
    {
        // The text written in place of HEADERS.TPS is not a record file. Opening it must be fatal
        // and leave its bytes as they were.
        QFile f(QStringLiteral("HEADERS.TPS"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a record file\r\n");
    }
    EXPECT_EQ(Relate(FileId::Headers).Open(), Level::Fatal);
    EXPECT_EQ(fatalErrors, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    const test::ShownMessage& m = messages.shown()[0];
    EXPECT_EQ(m.caption, QStringLiteral("Ошибка доступа к файлу"));
    // Only the start is compared, because more text can come between the reason and the fatal
    // suffix.
    EXPECT_TRUE(
        m.text.startsWith(QStringLiteral("Файл HEADERS не может быть открыт.  Ошибка: Неверная структура файла (47).")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(kFatalSuffix));
    EXPECT_EQ(bytesOf("HEADERS.TPS"), QByteArray("not a record file\r\n"));
    Relate(FileId::Headers).Close();
}

TEST_F(Opening, AFolderOrOtherOddThingInPlaceOfAFileIsFatalAtOnceWithItsReason)
{
    const QString folder = QStringLiteral("это папка, а не файл данных (47)");
    const QString device = QStringLiteral("это устройство или канал, а не файл данных (47)");
    struct Case {
        FileId id;
        bool pipe;
        QString reason;
    };
    // A folder stands in place of Headers and of textrep, and a named pipe in place of Raszenki.
    // Each must be refused at once, with the reason for its kind.
    for (const Case& c : {Case{FileId::Headers, false, folder}, Case{FileId::Raszenki, true, device},
                          Case{FileId::textrep, false, folder}}) {
        const std::string& disk = definitionOf(c.id).layout().diskName;
        SCOPED_TRACE(disk);
        messages.clear();
        fatalErrors = 0;
        ASSERT_EQ(c.pipe ? ::mkfifo(disk.c_str(), 0644) : ::mkdir(disk.c_str(), 0755), 0);
        EXPECT_EQ(Relate(c.id).Open(), Level::Fatal);
        EXPECT_EQ(fatalErrors, 1);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Ошибка доступа к файлу"));
        // The message is built from the file's disk name, the reason with its code, a full stop
        // and the fatal suffix.
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Файл ") + Access(c.id).diskName() +
                                                QStringLiteral(" не может быть открыт.  Ошибка: ") + c.reason +
                                                u'.' + kFatalSuffix);
        Relate(c.id).Close();
    }

    // a related file that a write reaches: the write cannot start, and says why
    messages.clear();
    ASSERT_EQ(::mkdir("WRKSINSM.TPS", 0755), 0);
    ::rmdir("HEADERS.TPS");
    ASSERT_EQ(Relate(FileId::Headers).Open(), Level::Benign);
    store(FileId::Headers, header(1));
    DFL().NUMBER = 1;
    ASSERT_EQ(Access(FileId::Headers).TryFetch(0), Level::Benign);
    // Deleting a header reaches WRKSINSM, which is a folder. The transaction is cancelled with the
    // folder reason, and the header stays.
    EXPECT_EQ(Relate(FileId::Headers).Delete(false), Level::Notify);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Транзакция отменена"));
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Ошибка: (") + folder +
                                            QStringLiteral(") невозможно выполнить транзакцию для WRKSINSM."));
    EXPECT_EQ(countOf(FileId::Headers), 1);
    Relate(FileId::Headers).Close();
}

TEST_F(Opening, KeysToRebuildAreReportedThenRebuiltOrTheirFailureIsFatal)
{
    ASSERT_EQ(Relate(FileId::Headers).Open(), Level::Benign);
    store(FileId::Headers, header(1));
    Relate(FileId::Headers).Close();
    // The stored keys value is kept to show later that a failed rebuild still rewrote it.
    const std::string keys = RawConnection("HEADERS.TPS").column("SELECT value FROM tolvex_meta WHERE name = 'keys'").at(0);
    const QString rebuild = QStringLiteral("Неверный ключ");

    // Changing the stored collation makes the next open report a damaged key and rebuild it. The
    // open stays Benign, and fetching by number works afterwards.
    RawConnection("HEADERS.TPS").exec("UPDATE tolvex_meta SET value = '0' WHERE name = 'collation'");
    ASSERT_EQ(Relate(FileId::Headers).Open(), Level::Benign);
    EXPECT_EQ(captions(), std::vector<QString>{rebuild});
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Файл HEADERS - ключ испорчен. Ключ необходимо перестроить."));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
    DFL().NUMBER = 1;
    EXPECT_EQ(Access(FileId::Headers).TryFetch(0), Level::Benign);
    Relate(FileId::Headers).Close();

    // two headers with one number cannot get their unique key back
    messages.clear();
    // Dropping the unique index, adding a second header numbered 1 and marking the keys "old"
    // forces a rebuild that must fail on the duplicate.
    RawConnection("HEADERS.TPS")
        .exec("DROP INDEX BYNUM; INSERT INTO records (NUMBER) VALUES (1);"
              "UPDATE tolvex_meta SET value = 'old' WHERE name = 'keys'");
    EXPECT_EQ(Relate(FileId::Headers).Open(), Level::Fatal);
    EXPECT_EQ(fatalErrors, 1);
    // The rebuild notice still comes first, followed by the fatal "Ключ не построен". Both rows
    // remain.
    EXPECT_EQ(captions(), (std::vector<QString>{rebuild, QStringLiteral("Ключ не построен")}));
    EXPECT_EQ(messages.shown()[1].text,
              QStringLiteral("Ошибка: (Недопустимое повторение ключа (40)) восстановления ключа для HEADERS.") +
                  kFatalSuffix);
    EXPECT_EQ(countOf(FileId::Headers), 2);
    EXPECT_NE(RawConnection("HEADERS.TPS").column("SELECT value FROM tolvex_meta WHERE name = 'keys'").at(0), keys);
    Relate(FileId::Headers).Close();
}

TEST_F(Opening, AMissingFileThatCannotBeCreatedIsFatal)
{
    // the name leads into a folder that does not exist
    ASSERT_TRUE(QFile::link(QStringLiteral("no-such-folder/EDIZMER.TPS"), QStringLiteral("EDIZMER.TPS")));
    // EDIZMER.TPS is a dangling link, so creating the file fails. The message says "Нет доступа
    // (5)" and names the file without ".TPS".
    EXPECT_EQ(Relate(FileId::EdIzmer).Open(), Level::Fatal);
    EXPECT_EQ(fatalErrors, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Ошибка создания файла"));
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Ошибка: (Нет доступа (5)) создания EDIZMER.") + kFatalSuffix);
    Relate(FileId::EdIzmer).Close();
}

TEST_F(Opening, AFileThatCannotBeCreatedInAWorkingFolderWithoutWritePermissionNamesTheFolder)
{
    const test::ReadOnlyFolder readOnly;
    for (FileId id : {FileId::Headers, FileId::textrep}) {
        SCOPED_TRACE(Access(id).diskName().toStdString());
        messages.clear();
        fatalErrors = 0;
        EXPECT_EQ(Relate(id).Open(), Level::Fatal);
        EXPECT_EQ(fatalErrors, 1);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Ошибка создания файла"));
        // When the working folder cannot be written, the reason names that folder by its full
        // current path.
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Ошибка: (Нет доступа к папке ") + QDir::currentPath() +
                                                QStringLiteral(" (5)) создания ") + Access(id).diskName() + u'.' +
                                                kFatalSuffix);
        Relate(id).Close();
    }
}

TEST_F(Opening, UsingAFileNoWindowOpenedIsFatal)
{
    // GroupsWks was never opened by Relate, so priming it is fatal at once and no file is created.
    GRO().NUMSMET = 1;
    EXPECT_EQ(Access(FileId::GroupsWks).PrimeRecord(true), Level::Fatal);
    EXPECT_EQ(fatalErrors, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Ошибка использования файла"));
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("Попытка работы с файлом (GROUPSWK) до его открытия") + kFatalSuffix);
    EXPECT_FALSE(QFile::exists(QStringLiteral("GROUPSWK.TPS")));
}

}  // namespace
