/*
 * Reads the import file named in the thread data as CSV, one record at a time, for the import
 * wizard and the import run. ChooseImportFile takes a name or asks for one. openSource then reads
 * the file once for its size and code page, opens the line reader in that page, and checks there
 * is a nonblank record before rewinding. The current line, its number and the field position live
 * in the thread data: ReadNextCsvLine and ReadNextCsvRecord advance them, NextCsvField walks the
 * line's fields, and SetQuickScan and CloseImportFile reset them. InjectImportReadError makes
 * reading fail at a chosen line with a chosen error.
 */
#include "catalogue/import/csv_reader.h"

#include "catalogue/import/text/csv_field.h"
#include "catalogue/import/text/field_picture.h"
#include "catalogue/import/text/import_decimal.h"
#include "catalogue/import/text/utf8_check.h"
#include "data/thread_data.h"
#include "platform/core/message.h"
#include "platform/core/regional.h"
#include "platform/records/system_error.h"
#include "platform/ui/dialogs/file_dialog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A line of an import file holds at most this many characters; the rest is dropped.
constexpr std::size_t kMaxLine = 16000;

// Line number at which ReadNextCsvLine fails; 0 or less leaves reading alone. Only
// InjectImportReadError sets it.
int injectedLine = 0;
// Error number reported for the injected failure.
int injectedError = 0;

// The platform's code and text of a failed file call.
struct FileError {
    int code;
    QString text;
};

FileError fileErrorOf(int error)
{
    // The errno value is turned into the platform's record error code and text.
    const records::RecordError e = records::errorOfErrno(error);
    // the codes' own texts; a driver error's names the system's number of the error
    return {e.code, e.code == records::kDriverError ? e.text : ErrorText(e.code)};
}

void reportFileError(int error, const QString& captionStart)
{
    const FileError e = fileErrorOf(error);
    // Message "Error #code - text", captioned with the given start and the trimmed file name.
    Message(QStringLiteral("Error #") + QString::number(e.code) + QStringLiteral(" - ") + e.text.trimmed(),
            captionStart + ThreadData::current().ImportFileName.trimmed(), MessageIcon::Hand);
}

struct Examined {
    int openError = 0;
    int readError = 0;
    std::uint64_t size = 0;
    LineCodePage codePage = LineCodePage::Cp1251;
};

// One pass over the file: its size and whether it reads as UTF-8.
Examined examine(const QString& path)
{
    Examined result;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.openError = errno;
        return result;
    }
    // The file is read in 256 KiB pieces.
    std::vector<char> buffer(256 * 1024);
    Utf8Check check;
    std::uint64_t& size = result.size;
    bool byteOrderMark = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR) continue;
            result.readError = errno;
            break;
        }
        if (n == 0) break;
        // The byte order mark is looked for only at the start of the first piece. With it, the
        // file counts as UTF-8 and the UTF-8 check is never fed.
        if (size == 0) byteOrderMark = std::string_view(buffer.data(), std::size_t(n)).starts_with(kUtf8ByteOrderMark);
        size += std::uint64_t(n);
        if (!byteOrderMark && !check.failed()) check.feed(std::string_view(buffer.data(), std::size_t(n)));
        if (byteOrderMark || check.failed()) {
            // the code page is settled; only the size is still wanted
            struct stat st;
            // For a regular file, the size from fstat replaces the bytes counted so far and
            // reading stops. For any other file, reading goes on to the end so that the bytes can
            // be counted.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                size = std::uint64_t(st.st_size);
                break;
            }
        }
    }
    ::close(fd);
    // Without a mark, UTF-8 is chosen only when check.finish() accepts the bytes fed; otherwise
    // Cp1251.
    result.codePage = byteOrderMark || check.finish() ? LineCodePage::Utf8 : LineCodePage::Cp1251;
    return result;
}

enum class Opened { Yes, Empty, Failed };

// Opens ImportFileName and finds its first record; the file is left at its start.
Opened openSource()
{
    ThreadData& t = ThreadData::current();
    // Any earlier import file is closed first, so the thread's line state starts from nothing.
    CloseImportFile();
    const Examined file = examine(t.ImportFileName);
    if (file.openError || file.readError) {
        // An open error wins over a read error, and it sets the caption's start.
        reportFileError(file.openError ? file.openError : file.readError,
                        file.openError ? QStringLiteral("Cannot OPEN ") : QStringLiteral("Cannot READ "));
        return Opened::Failed;
    }
    if (!t.ImportCsvFile.open(t.ImportFileName, file.codePage)) {
        reportFileError(t.ImportCsvFile.error(), QStringLiteral("Cannot OPEN "));
        return Opened::Failed;
    }
    t.ImportFileSize = file.size;
    std::uint64_t bytes = 0;
    // A file of 0 bytes is not read at all; it counts as End.
    const CsvRead first = file.size == 0 ? CsvRead::End : ReadNextCsvRecord(bytes);
    // A record was found, so the file is rewound with SetQuickScan, which also clears the line and
    // its number. A failed rewind is reported as a read error.
    if (first == CsvRead::Error || (first == CsvRead::Line && !SetQuickScan())) {
        ReportImportReadError();
        CloseImportFile();
        return Opened::Failed;
    }
    if (first == CsvRead::End) {
        CloseImportFile();
        return Opened::Empty;
    }
    return Opened::Yes;
}

bool allFieldsBlank()
{
    ThreadData& t = ThreadData::current();
    std::int32_t pos = 1;
    CsvFieldValue value;
    // Fields are walked from position 1. A line whose fields are all empty counts as blank, and so
    // does a line with no fields.
    while (NextCsvField(t.ImportLine, pos, value) != CsvField::None)
        if (!value.empty()) return false;
    return true;
}

}  // namespace

std::int64_t ChooseImportFile(const QString& name)
{
    ThreadData& t = ThreadData::current();
    // Given a name, no dialog is shown; an empty or failed file gives 0.
    if (!name.isEmpty()) {
        t.ImportFileName = name;
        return openSource() == Opened::Yes ? std::int64_t(t.ImportFileSize) : 0;
    }
    for (;;) {
        // the dialog leaves the current directory, where the record files live, as it is
        const QString chosen = ui::askOpenFileName(
            QStringLiteral("Импорт из файла"), t.ImportFileName.isEmpty() ? QDir::currentPath() : t.ImportFileName,
            {QStringLiteral("Импортир. файлы (*.CSV)"), QStringLiteral("All Files (*)")});
        // A cancelled dialog gives 0.
        if (chosen.isEmpty()) return 0;
        t.ImportFileName = chosen;
        switch (openSource()) {
        case Opened::Yes: return std::int64_t(t.ImportFileSize);
        // The open or read error has already been reported.
        case Opened::Failed: return 0;
        // After the message the loop shows the dialog again, starting at the empty file's name.
        case Opened::Empty:
            Message(QStringLiteral("Этот файл пуст!  Пожалуйста выберите другой файл."), QStringLiteral("Внимание!"),
                    MessageIcon::Information);
        }
    }
}

bool SetQuickScan()
{
    ThreadData& t = ThreadData::current();
    t.ImportLine.clear();
    t.ImportLineNumber = 0;
    t.ImportFieldPos = 0;
    // Only the rewind can fail; its result is the result.
    return t.ImportCsvFile.rewind();
}

CsvRead ReadNextCsvLine(std::uint64_t& bytes)
{
    ThreadData& t = ThreadData::current();
    bytes = 0;
    t.ImportFieldPos = 0;
    if (injectedLine > 0 && t.ImportLineNumber + 1 == injectedLine) {
        t.ImportLine.clear();
        return CsvRead::Error;
    }
    switch (t.ImportCsvFile.readLine(t.ImportLine, kMaxLine)) {
    case LineFileReader::Read::End: return CsvRead::End;
    case LineFileReader::Read::Error: return CsvRead::Error;
    case LineFileReader::Read::Line: break;
    }
    t.ImportLine.resize(fixed_string_detail::clip(t.ImportLine).size());
    // bytes is the reader's byte count for the line, before the line is cut down.
    bytes = t.ImportCsvFile.lineBytes();
    ++t.ImportLineNumber;
    // Position 1 marks a fresh line ready for NextCsvField; after End or Error it stays 0.
    t.ImportFieldPos = 1;
    return CsvRead::Line;
}

CsvRead ReadNextCsvRecord(std::uint64_t& bytes)
{
    bytes = 0;
    for (;;) {
        std::uint64_t lineBytes = 0;
        const CsvRead r = ReadNextCsvLine(lineBytes);
        bytes += lineBytes;
        // Blank records are skipped, but their bytes still count: two blank lines of 2 bytes and a
        // record of 30 give 34.
        if (r != CsvRead::Line || !allFieldsBlank()) return r;
    }
}

std::uint8_t NextCsvField()
{
    ThreadData& t = ThreadData::current();
    // The picture state is reset for each new field.
    t.ImportPictureDone = 0;
    return NextCsvField(t.ImportLine, t.ImportFieldPos, t.ImportFieldValue);
}

void ApplyFieldPicture(const QString& picture)
{
    ThreadData& t = ThreadData::current();
    ApplyFieldPicture(t.ImportFieldValue, t.ImportPictureDone, picture);
}

std::string NormalizeDecimal() { return NormalizeDecimal(ThreadData::current().ImportFieldValue); }

void CloseImportFile()
{
    ThreadData& t = ThreadData::current();
    t.ImportCsvFile.close();
    t.ImportLine.clear();
    t.ImportLineNumber = 0;
    t.ImportFieldPos = 0;
}

void ReportImportReadError()
{
    // While injection is on, the injected error takes the place of the reader's.
    const int error = injectedLine > 0 ? injectedError : ThreadData::current().ImportCsvFile.error();
    reportFileError(error, QStringLiteral("Cannot READ "));
}

void InjectImportReadError(int line, int error)
{
    injectedLine = line;
    injectedError = error;
}
