/*
 * Turns an access-denied failure of making a file into a refusal that names the file's folder,
 * when the missing write permission on that folder is the cause.
 */
#include "platform/records/folder_refusal.h"

#include "platform/core/regional.h"
#include "platform/core/write_permission.h"

#include <QFile>
#include <QFileInfo>

namespace records {

RecordError refusalOfFolder(const std::string& path)
{
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    if (write_permission::mayWriteIn(QFile::encodeName(folder).constData())) return {};
    return errorOf(kAccessDenied, ErrorText(kAccessDenied) + QStringLiteral(" к папке ") + folder);
}

RecordError failureOfMaking(const std::string& path, const RecordError& failure)
{
    if (failure.code != kAccessDenied) return failure;
    RecordError folder = refusalOfFolder(path);
    // When the folder may be written, the denial had some other cause, and the original failure is
    // kept.
    return folder.code != kNoError ? folder : failure;
}

}  // namespace records
