/*
 * When XDG_RUNTIME_DIR is unset, points it at "runtime-<user>" in the temporary folder. The folder
 * is created with mode 0700 when missing. It is used only if lstat shows a directory owned by the
 * effective user with exactly 0700 permissions; in every other case the variable stays unset.
 */
#include "app/program/runtime_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

void provideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const uid_t user = ::geteuid();
    const passwd* account = ::getpwuid(user);
    // Without a passwd entry, the numeric user id names the folder, for example "runtime-1000".
    const QByteArray name = account ? QByteArray(account->pw_name) : QByteArray::number(user);
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + name;
    // EEXIST is accepted so that a folder from an earlier start is reused once it passes the
    // checks below.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return;
    // one that was there already is taken only when it is this user's alone
    struct stat st;
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != user ||
        (st.st_mode & 07777) != 0700)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
}
