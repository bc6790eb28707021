/*
 * Writes the records of a layout with a single text field as lines of a disk file. The constructor
 * checks the layout. `open` checks the path and, for read-write access, opens a line writer that
 * appends. `add` then writes the text column's value from the shared record buffer as one line.
 * Each failure is kept in `error_` as a platform error and its code is returned; system error
 * numbers go through `errorOfErrno`.
 */
#include "platform/records/text_record_file.h"

#include "platform/core/programming_error.h"
#include "platform/core/write_permission.h"
#include "platform/records/folder_refusal.h"
#include "platform/records/path_check.h"
#include "platform/records/system_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace records {
namespace {

const Column& lineColumnOf(const Layout& layout)
{
    // Any layout that is not a text layout with exactly one Text column goes to
    // `programmingError`, so `line_` is built from column 0.
    if (!layout.text || layout.columns.size() != 1 || layout.columns[0].kind != ColumnKind::Text)
        programmingError("the text file " + layout.label + " needs exactly one text field");
    return layout.columns[0];
}

}  // namespace

TextRecordFile::TextRecordFile(const Layout& layout, void* buffer)
    : layout_(layout), line_(lineColumnOf(layout)), buffer_(buffer)
{
}

TextRecordFile::~TextRecordFile() { close(); }

int TextRecordFile::open(OpenAccess access)
{
    // Closing first drops a writer left by an earlier read-write open, so a later read-only open
    // holds no writer.
    close();
    const std::string& path = layout_.diskName;
    struct stat st;
    // A missing file gives `kFileNotFound`; any other stat failure is mapped from its errno.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? fail(kFileNotFound) : failWithErrno(errno);
    if (RecordError refused = refusalOfPath(st); refused.code != kNoError) {
        error_ = refused;
        return error_.code;
    }
    const bool write = access == OpenAccess::ReadWrite;
    if (write) {
        // Write permission is judged from the stat result before the writer opens, so a refused
        // file gives `kAccessDenied` and not an errno.
        if (!write_permission::mayWrite(path.c_str(), st)) return fail(kAccessDenied);
        if (!writer_.open(QString::fromStdString(path), layout_.codePage, true)) return failWithErrno(writer_.error());
    }
    open_ = true;
    // `add` refuses while `readOnly_` is set, even though the file is open.
    readOnly_ = !write;
    return 0;
}

int TextRecordFile::create()
{
    if (RecordError refused = refusalOfFolder(layout_.diskName); refused.code != kNoError) {
        error_ = refused;
        return error_.code;
    }
    // appending, so that a file another thread made meanwhile keeps its lines
    LineFileWriter writer;
    if (!writer.open(QString::fromStdString(layout_.diskName), layout_.codePage, true))
        return failWithErrno(writer.error());
    // The file is only made here and closed at once; `open` must still be called before lines can
    // be added.
    return writer.close() ? 0 : failWithErrno(writer.error());
}

void TextRecordFile::close()
{
    writer_.close();
    open_ = false;
    readOnly_ = false;
}

int TextRecordFile::add()
{
    if (!open_) return fail(kFileNotOpen);
    if (readOnly_) return fail(kAccessDenied);
    // The line is the text column's value in the buffer at the time of the call, and its length is
    // passed with it.
    const std::string_view line = line_.getText(buffer_);
    return writer_.writeLine(line, line.size()) ? 0 : failWithErrno(writer_.error());
}

int TextRecordFile::fail(int code)
{
    error_ = errorOf(code);
    return code;
}

int TextRecordFile::failWithErrno(int error)
{
    error_ = errorOfErrno(error);
    return error_.code;
}

}  // namespace records
