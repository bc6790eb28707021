/*
 * Shows one warning message naming the current folder when write_permission says the program may
 * not write there. It does nothing when writing is allowed.
 */
#include "app/program/working_folder.h"

#include "platform/core/message.h"
#include "platform/core/write_permission.h"

#include <QDir>

void warnOfReadOnlyWorkingFolder()
{
    if (write_permission::mayWriteIn(".")) return;
    // The text is built around QDir::currentPath(), so the message shows the absolute folder even
    // though "." was tested.
    const QString text = QStringLiteral("В рабочую папку программы нельзя записывать:|") + QDir::currentPath() +
                         QStringLiteral("||Файлы данных, которые в ней есть, можно просматривать, но создать|"
                                        "или изменить их программа не сможет, и её установки не сохранятся.||"
                                        "Чтобы работать со сметами, запустите программу в папке,|куда можно записывать.");
    Message(text, QStringLiteral("Рабочая папка"), MessageIcon::Exclamation, BUTTON_OK, BUTTON_OK);
}
