// The reader on a logical thread: choosing and opening the source (empty, missing, long names),
// the code page found at opening, records and the lines passed over, read errors, and the picture
// dialog.
#include "catalogue/import/csv_reader.h"
#include "catalogue/import/enter_picture.h"
#include "catalogue/import/text/csv_field.h"
#include "platform/core/codepage.h"
#include "platform/core/dates.h"
#include "platform/core/regional.h"
#include "platform/ui/threads/dialog_script.h"
#include "tests/catalogue/import/import_files.h"
#include "tests/support/cp1251.h"
#include "tests/support/test_threads.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>

namespace {

using Record = std::vector<QString>;
using Records = std::vector<Record>;

struct Reader : test::ThreadsFixture {
    Reader() { regional::installProgramSettings(); }
    // Clears the dialog script and the injected read error, so a scripted name or an error one
    // test leaves unused cannot reach the next test.
    ~Reader() override
    {
        ui::resetDialogScript();
        InjectImportReadError(0, 0);
    }

    // Every record of the file with the bytes read: fields as the system holds them.
    Records readAll(const QString& file, std::uint64_t* bytesRead = nullptr, std::int64_t* size = nullptr)
    {
        Records records;
        // All reading happens inside onThread, because ChooseImportFile and the record calls work
        // on the current logical thread's ThreadData.
        onThread([&] {
            const std::int64_t s = ChooseImportFile(file);
            if (size) *size = s;
            // A size of 0 means nothing was opened, so the lambda returns without reading or
            // closing anything.
            if (s == 0) return;
            std::uint64_t total = 0, bytes = 0;
            // Each Line record adds its own bytes. The call that ends the loop still reports the
            // bytes it passed over (trailing blank lines), and those are added after the loop, so
            // a fully read file gives a total equal to its size.
            while (ReadNextCsvRecord(bytes) == CsvRead::Line) {
                total += bytes;
                Record r;
                while (NextCsvField() != CsvField::None) r.push_back(codepage::fromCp1251(ThreadData::current().ImportFieldValue));
                records.push_back(r);
            }
            total += bytes;
            if (bytesRead) *bytesRead = total;
            CloseImportFile();
        });
        return records;
    }
};

TEST_F(Reader, EmptyFilesAreRefusedAndTheDialogComesAgain)
{
    // Runs twice: once with a zero-byte file and once with a file of only line ends, spaces, empty
    // cells and a quoted blank. Both must be refused the same way.
    for (const std::string& bytes : {std::string(), std::string("\r\n\n  \r\n,,,,\r\n\" \",\r\n")}) {
        const QString empty = test::writeImportFile("empty.csv", bytes);
        const QString good = test::writeImportFile("rates.csv", "1-1,Кладка\n");
        // The scripted dialog answers in order: first the empty file, which is refused with one
        // message, and then the good file when the dialog comes again.
        ui::scriptFileName(empty);
        ui::scriptFileName(good);
        std::int64_t size = -1;
        onThread([&] {
            size = ChooseImportFile();
            CloseImportFile();
        });
        EXPECT_EQ(size, QFileInfo(good).size());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Этот файл пуст!  Пожалуйста выберите другой файл.");
        EXPECT_EQ(messages.shown()[0].caption, "Внимание!");
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
        messages.clear();

        // Second round: the empty file, then a cancelled dialog. The result is 0 and the refusal
        // is still shown once. Nothing is open, so nothing is closed.
        ui::scriptFileName(empty);
        ui::scriptFileName(QString());  // cancelled
        onThread([&] { size = ChooseImportFile(); });
        EXPECT_EQ(size, 0);
        EXPECT_EQ(messages.shown().size(), 1u);
        messages.clear();
    }
}

TEST_F(Reader, AMissingFileIsToldAndALongPathOpens)
{
    const QString missing = QDir::current().filePath("missing.csv");
    ui::scriptFileName(missing);
    std::int64_t size = -1;
    onThread([&] { size = ChooseImportFile(); });
    EXPECT_EQ(size, 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    // The error code, here 2, comes back both in the text and through ErrorText, and the caption
    // carries the full path.
    EXPECT_EQ(messages.shown()[0].text, "Error #2 - " + ErrorText(2));
    EXPECT_EQ(messages.shown()[0].caption, "Cannot OPEN " + missing);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Hand);

    // Two 60-character folder names make a path longer than 80 characters. The later assertion
    // checks that it opens and reads like a short one.
    const QString folder = QString(60, u'd') + "/" + QString(60, u'e');
    ASSERT_TRUE(QDir::current().mkpath(folder));
    const QString longPath = test::writeImportFile(folder + "/rates.csv", "1-1,Кладка\n");
    ASSERT_GT(longPath.size(), 80);
    EXPECT_EQ(readAll(longPath), (Records{{"1-1", "Кладка"}}));
}

// The same rates in each encoding; a file that is UTF-8 but for one byte is windows-1251 throughout.
TEST_F(Reader, TheCodePageIsFoundAtOpening)
{
    const Records rates = {{"WRK:NRAS", "WRK:NAME"}, {"1-1", "Кладка «стен»"}, {"1-2", "Штукатурка, м²"}};
    const std::string utf8 = "WRK:NRAS,WRK:NAME\n1-1,Кладка «стен»\n1-2,\"Штукатурка, м²\"\n";
    // The expected records for every encoding: the ² comes back as '?', and the quoted comma stays
    // inside the field.
    const Records inCp1251 = {{"WRK:NRAS", "WRK:NAME"}, {"1-1", "Кладка «стен»"}, {"1-2", "Штукатурка, м?"}};
    // The same content as windows-1251 bytes, as UTF-8 with a byte-order mark (the file b.csv) and
    // as plain UTF-8 must all read alike.
    EXPECT_EQ(readAll(test::writeImportFile("a.csv", codepage::utf8ToCp1251(utf8))), inCp1251);
    EXPECT_EQ(readAll(test::writeImportFile("b.csv", "\xEF\xBB\xBF" + utf8)), inCp1251);
    EXPECT_EQ(readAll(test::writeImportFile("c.csv", utf8)), inCp1251);

    std::string bad = utf8;
    // 0xFF never occurs in valid UTF-8, and it is placed inside the last line. The whole file is
    // then read as windows-1251, not just that line.
    bad.insert(bad.size() - 3, "\xFF");
    const Records asBytes = readAll(test::writeImportFile("d.csv", bad));
    ASSERT_EQ(asBytes.size(), 3u);
    // Row 1 must hold the UTF-8 bytes of the name read one by one as windows-1251, proving that
    // the first lines were not decoded as UTF-8 either.
    EXPECT_EQ(asBytes[1][1], codepage::fromCp1251(std::string("Кладка «стен»")));
}

// Blank lines and rows of empty cells are no records, but their bytes count, up to the end.
TEST_F(Reader, BlankLinesArePassedOverAndTheirBytesCount)
{
    // The file holds a leading blank line, a row of commas, a line of spaces, a quoted empty and a
    // quoted blank, and a trailing blank and ",,". Only a,1 and b,2 are records.
    const std::string bytes = "\r\na,1\r\n,,,,\r\n   \r\n\"\",\" \"\r\nb,2\r\n\r\n,,\r\n";
    std::uint64_t read = 0;
    std::int64_t size = 0;
    EXPECT_EQ(readAll(test::writeImportFile("blank.csv", bytes), &read, &size), (Records{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(size, std::int64_t(bytes.size()));
    EXPECT_EQ(read, bytes.size());
}

TEST_F(Reader, AReadErrorIsToldApartFromTheEnd)
{
    const QString file = test::writeImportFile("rates.csv", "a\nb\nc\n");
    // The second read fails with EIO. The test reads line by line with ReadNextCsvLine, so the
    // first read still gives Line and the second gives Error, not the end of the file.
    InjectImportReadError(2, EIO);
    std::vector<CsvRead> reads;
    onThread([&] {
        ASSERT_GT(ChooseImportFile(file), 0);
        std::uint64_t bytes = 0;
        reads.push_back(ReadNextCsvLine(bytes));
        reads.push_back(ReadNextCsvLine(bytes));
        // The report must name the file in a "Cannot READ" caption, with the injected EIO shown as
        // (5) in the text.
        ReportImportReadError();
        CloseImportFile();
    });
    EXPECT_EQ(reads, (std::vector<CsvRead>{CsvRead::Line, CsvRead::Error}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Cannot READ " + file);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Error #90 - Ошибка чтения или записи диска (5)"));
}

// --- the picture dialog

struct PictureDialog : test::ThreadsFixture {
    // Runs EnterPicture on a thread; `act` works its window.
    QString run(const QString& picture, const std::function<void(ui::Window&)>& act)
    {
        // The "unset" start value shows a thread that never returned from EnterPicture.
        QString result = QStringLiteral("unset");
        const ui::ThreadId thread = test::start([&] { result = EnterPicture(picture); });
        ui::Window* w = test::waitWindowTitled(thread, "Enter Picture...");
        EXPECT_TRUE(w);
        // If the window never appears, act is skipped and the EXPECT above has already failed.
        if (w) act(*w);
        EXPECT_TRUE(test::waitEnded(thread));
        return result;
    }
    static QLineEdit* entry(ui::Window& w) { return qobject_cast<QLineEdit*>(w.control("?L_PICTURE")->widget()); }
    static void press(ui::Window& w, const char* name)
    {
        // After the click, pump lets the dialog's thread handle the button before the caller goes
        // on.
        static_cast<QPushButton*>(w.control(QString::fromLatin1(name))->widget())->click();
        test::pump();
    }
    static void typeOver(ui::Window& w, const QString& text)
    {
        QLineEdit* e = entry(w);
        // Selecting all first makes the typed text replace the current picture. Return then
        // commits the entry, which is when a picture is checked.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        test::pump();
    }
};

TEST_F(PictureDialog, OkGivesTheEntryAndCancelOrCloseABlank)
{
    // OK returns the edited entry, and a valid picture shows no message.
    EXPECT_EQ(run("@S1000", [](ui::Window& w) {
                  EXPECT_EQ(entry(w)->text(), "@S1000");
                  typeOver(w, "@D6");
                  press(w, "?OKBUTTON");
              }),
              "@D6");
    EXPECT_TRUE(messages.shown().empty());
    // Cancel returns an empty string even after an edit, and closing the window does the same.
    EXPECT_EQ(run("@S1000", [](ui::Window& w) {
                  typeOver(w, "@D6");
                  press(w, "?CANCELBUTTON");
              }),
              "");
    EXPECT_EQ(run("@S1000", [](ui::Window& w) { w.post(EVENT::CloseWindow); }), "");
}

TEST_F(PictureDialog, APictureWithoutTheAtSignIsToldButOkTakesIt)
{
    // The message appears at Return, focus goes back to the entry, and OK still returns the
    // picture without the at sign.
    EXPECT_EQ(run("@S1000", [&](ui::Window& w) {
                  typeOver(w, "N10");
                  ASSERT_EQ(messages.shown().size(), 1u);
                  EXPECT_EQ(messages.shown()[0].text, "Pictures must begin with \"@\"");
                  EXPECT_EQ(messages.shown()[0].caption, "Invalid Picture!");
                  EXPECT_EQ(QApplication::focusWidget(), entry(w));
                  press(w, "?OKBUTTON");
              }),
              "N10");
}

}  // namespace
