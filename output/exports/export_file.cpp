#include "output/exports/export_file.h"

#include "data/error_reporter.h"
#include "platform/records/folder_refusal.h"
#include "platform/records/system_error.h"

#include <QFile>

void appendWithControlsBlanked(std::string& out, std::string_view cp1251)
{
    const std::size_t start = out.size();
    out += cp1251;
    for (auto c = out.begin() + std::ptrdiff_t(start); c != out.end(); ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) *c = ' ';
}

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
    ErrorReporter().report(records::Msg::AddFailed, path,
                           records::failureOfMaking(path.toStdString(), records::errorOfErrno(error)).text);
    return false;
}
