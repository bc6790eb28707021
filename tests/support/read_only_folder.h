#pragma once
// A folder without any write permission for the life of the object (the program takes such a
// folder for read-only also when it runs as root); its mode is given back after, so that the
// folder can be removed.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace test {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder = QDir::currentPath()) : name_(QFile::encodeName(folder))
    {
        struct stat st;
        EXPECT_EQ(::stat(name_.constData(), &st), 0);
        mode_ = st.st_mode & 07777;
        EXPECT_EQ(::chmod(name_.constData(), 0555), 0);
    }
    ~ReadOnlyFolder() { ::chmod(name_.constData(), mode_); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QByteArray name_;
    mode_t mode_ = 0700;
};

}  // namespace test
