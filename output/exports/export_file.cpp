#include "output/exports/export_file.h"

#include "data/error_reporter.h"
#include "platform/records/system_error.h"

#include <QFile>

void removeExportFile(const QString& path)
{
    // a folder of that name is left alone (removing it fails): the write then fails and says so
    QFile::remove(path);
}

bool writeExportFile(const QString& path, const ExportText& text)
{
    LineFileWriter writer;
    // the code page is the text's own: the writer only writes its bytes
    bool ok = writer.open(path, LineCodePage::Cp1251) && writer.writeLines(text.lines());
    // a failed write may show only at the close
    if (writer.isOpen()) ok = writer.close() && ok;
    if (ok) return true;
    const int error = writer.error();
    removeExportFile(path);
    ErrorReporter().report(records::Msg::AddFailed, path, records::errorOfErrno(error).text);
    return false;
}
